#include "RecordingRenderDevice.h"

void RecordingRenderDevice::Reset()
{
    draws.clear();
    clears = stencilClears = presents = projections = 0;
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
    if (mode >= 0 && mode <= 3)
        m_Blend = mode;
}

void RecordingRenderDevice::Draw(TVZ::STextureInfo* texture, const TVZ::SVertex* vertices, int vertexCount,
                                 const uint16_t* indices, int indexCount)
{
    RecordedDraw draw;
    draw.texture = texture;
    draw.blendMode = m_Blend;
    draw.stencil = m_Stencil;
    draw.wrap = m_Wrap;
    draw.vertices.assign(vertices, vertices + vertexCount);
    draw.indices.assign(indices, indices + indexCount);
    draws.push_back(std::move(draw));
}
