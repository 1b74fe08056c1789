/*
 * Stands in for a real render device by keeping the current blend mode, clip and wrap and copying
 * them into a record at each draw. Batch memory is lent from two vectors, and memoryOut follows
 * whether it is still out, so that wrong use is counted instead of stopping the test.
 */
#include "RecordingRenderDevice.h"

// The batch memory counters, the last matrix and clear colour, and the states in force survive a
// reset.
void RecordingRenderDevice::Reset()
{
    draws.clear();
    clears = clipChanges = presents = projections = shown = 0;
}

void RecordingRenderDevice::GetOutputSize(int& width, int& height) const
{
    width = m_Width;
    height = m_Height;
}

void RecordingRenderDevice::SetProjection(int, int, const float* m)
{
    ++projections;
    matrix.assign(m, m + 16);
}

void RecordingRenderDevice::Clear(uint32_t color)
{
    ++clears;
    clearColor = color;
}

void RecordingRenderDevice::SetBlendMode(int mode)
{
    // A mode outside 0 to 3 leaves the previous one in force.
    if (mode >= 0 && mode <= 3)
        m_Blend = mode;
}

void RecordingRenderDevice::SetClip(const TVZ::SClipState& clip)
{
    if (clip != m_Clip)
        ++clipChanges;
    m_Clip = clip;
}

bool RecordingRenderDevice::AcquireBatch(int vertexCount, int indexCount, TVZ::SVertex*& vertices,
                                         uint16_t*& indices)
{
    if (!giveMemory)
        return false;
    if (memoryOut)
        ++misuses;
    ++acquired;
    memoryOut = true;
    // Refilling the vectors can move them, so pointers from an earlier batch are no longer valid.
    m_VertexMemory.assign(static_cast<size_t>(vertexCount), TVZ::SVertex());
    m_IndexMemory.assign(static_cast<size_t>(indexCount), 0);
    vertices = m_VertexMemory.data();
    indices = m_IndexMemory.data();
    return true;
}

void RecordingRenderDevice::ReleaseBatch()
{
    if (!memoryOut)
        return; // nothing out: nothing to give back
    ++released;
    memoryOut = false;
}

void RecordingRenderDevice::Draw(const TVZ::SDrawBatch& batch)
{
    // Recognised by its vertex address alone. Drawing ends the loan, so a later ReleaseBatch
    // counts nothing.
    const bool fromMemory = memoryOut && batch.vertices == m_VertexMemory.data();
    if (fromMemory)
    {
        ++drawnFromMemory;
        memoryOut = false;
    }
    else if (memoryOut)
        ++misuses;
    RecordedDraw draw;
    draw.texture = batch.texture;
    draw.blendMode = m_Blend;
    draw.clip = m_Clip;
    draw.wrap = m_Wrap;
    draw.opaqueWhite = batch.opaqueWhite;
    draw.opaqueColors = batch.opaqueColors;
    draw.pixelExact = batch.pixelExact;
    draw.pixels = batch.pixels;
    // Copied because the next AcquireBatch overwrites the lent memory.
    draw.vertices.assign(batch.vertices, batch.vertices + batch.vertexCount);
    draw.indices.assign(batch.indices, batch.indices + batch.indexCount);
    draws.push_back(std::move(draw));
}
