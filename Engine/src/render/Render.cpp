/*
 * Gathers meshes into one batch and hands it to the device when the texture, a drawing state or
 * the room left requires it. A frame runs from BeginFrame through AddMesh calls to EndFrame, and
 * CompleteFrame shows it, at the latest when the next one begins. Between BeginClipMask and
 * ApplyClipMask meshes are not drawn but measured in pixels, and their shape becomes the clip. The
 * batch lies in memory acquired from the device or else in the renderer's own arrays. The main
 * mutex is taken when a mesh is added and given back by the next flush from outside an append.
 */
#include "render/Render.h"

#include "core/Color.h"
#include "core/Config.h"
#include "core/Console.h"
#include "core/MainMutex.h"
#include "core/SystemInfo.h"
#include "render/TextureInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace TVZ
{
namespace
{
// Two triangles over the corners top left (0), top right (1), bottom left (2) and bottom right
// (3), split along the diagonal from 1 to 2: together they fill the quad.
bool IsWholeQuad(const uint16_t* indices)
{
    // For each triangle, the corner that is not on the diagonal. The indices 0 1 2 3 2 1 give 0
    // and 3, which is a whole quad.
    int others[2] = {-1, -1};
    for (int t = 0; t < 2; ++t)
    {
        const uint16_t* triangle = indices + t * 3;
        int diagonal = 0;
        for (int i = 0; i < 3; ++i)
        {
            if (triangle[i] == 1 || triangle[i] == 2)
                ++diagonal;
            else
                others[t] = triangle[i];
        }
        // Counting alone would let 1 1 0 pass, which has two diagonal corners but no area, so
        // repeated corners are refused too.
        if (diagonal != 2 || (triangle[0] == triangle[1] || triangle[1] == triangle[2] || triangle[0] == triangle[2]))
            return false;
    }
    return (others[0] == 0 && others[1] == 3) || (others[0] == 3 && others[1] == 0);
}
} // namespace

CRender::CRender()
    : m_Vertices(new SVertex[MAX_BATCH_VERTICES]), m_Indices(new uint16_t[MAX_BATCH_INDICES])
{
    m_LineMesh.Allocate(4, 6);
    static const uint16_t QUAD[6] = {0, 1, 2, 3, 2, 1};
    std::copy(QUAD, QUAD + 6, m_LineMesh.GetIndices());
    std::fill(m_Combined, m_Combined + 16, 0.0f);
    // The identity matrix, used until CreateDevice computes the real one.
    m_Combined[0] = m_Combined[5] = m_Combined[10] = m_Combined[15] = 1.0f;
    // Points the write positions at the renderer's own arrays, so meshes can be appended before
    // there is a device.
    CloseBatch();
}

CRender::~CRender()
{
    // Acquired memory goes back while the device still exists; the mutex may still be held if
    // meshes were added and never flushed.
    CloseBatch();
    ReleaseMainMutex();
}

void CRender::Init()
{
    Init(CreateGLRenderDevice());
}

void CRender::Init(std::unique_ptr<IRenderDevice> device)
{
    // Acquired memory belongs to the old device and has to be returned before that device is
    // replaced.
    CloseBatch();
    m_Device = std::move(device);
    m_CurrentTexture = nullptr;
    // A device that cannot be created is dropped. The renderer then works without one: the other
    // methods test for null, and meshes are batched and discarded.
    if (m_Device != nullptr && !m_Device->Create())
        m_Device.reset();
    CreateDevice();
}

// Works out the output size and the design-to-clip matrix, with handler calls before (0) and after
// (1). Without a device the second call is not made.
void CRender::CreateDevice()
{
    NotifyRenderChange(0);
    if (m_Device == nullptr)
    {
        PrintError("Cannot create any type of device!");
        return;
    }

    // The output of the view fit (the window's or the screen's size), else the drawable's.
    int width = 0;
    int height = 0;
    if (m_SystemInfo != nullptr && m_SystemInfo->m_OutputSize.x >= 1.0f && m_SystemInfo->m_OutputSize.y >= 1.0f)
    {
        width = static_cast<int>(m_SystemInfo->m_OutputSize.x);
        height = static_cast<int>(m_SystemInfo->m_OutputSize.y);
    }
    else
        m_Device->GetOutputSize(width, height);
    // At least 1, because the matrix below divides by both.
    m_OutputWidth = std::max(width, 1);
    m_OutputHeight = std::max(height, 1);

    // A design point (x, y) from the centre, y downwards, lands at (W/2 + x*sx, H/2 + y*sy)
    // pixels from the top left, where pixel centres lie on whole numbers (the original's
    // convention); GL's pixel centres lie half a pixel further, hence the extra half pixel. An
    // edge through a pixel centre covers it at the top and not at the bottom there, while GL's
    // window rows run bottom up: a nudge upwards by 1/256 pixel (the rasteriser's
    // grid) keeps those pixels the same.
    const Vector scale = ReadViewScale();
    const float w = static_cast<float>(m_OutputWidth);
    const float h = static_cast<float>(m_OutputHeight);
    std::fill(m_Combined, m_Combined + 16, 0.0f);
    // With an output 800 wide and a scale of 1, x = -400 gives -1 + 1/800, which ToPixels turns
    // into 0.5, the centre of the first column.
    m_Combined[0] = 2.0f * scale.x / w;
    m_Combined[5] = -2.0f * scale.y / h;
    m_Combined[10] = 1.0f;
    m_Combined[12] = 1.0f / w;
    // In pixels this is half a pixel down less 1/256: the topmost design point lands at 0.5 -
    // 1/256.
    m_Combined[13] = (-1.0f + 2.0f / 256.0f) / h;
    m_Combined[15] = 1.0f;
    // Turns an area in design units into pixels, 2.25 for a scale of 1.5 both ways. The absolute
    // value covers a mirrored axis.
    m_PixelsPerArea = std::fabs(static_cast<double>(scale.x) * scale.y);

    // Any mode but 0 makes the next batch drawn send the projection again, so the new matrix
    // reaches the device.
    SetRenderMode(-1);
    NotifyRenderChange(1);
    m_DebugFlag = ReadCheats();
}

void CRender::CheckDevice()
{
}

void CRender::ResetBatch()
{
    m_BatchQuads = 0;
    m_BatchTriangles = 0;
    m_BatchVertices = 0;
    m_BatchIndices = 0;
    m_VertexBase = 0;
    // Starts with all bits set because vertex colours are combined with AND; pixelExact likewise
    // starts true and is cleared by the first mesh that breaks it.
    m_BatchColors = 0xFFFFFFFFu;
    m_BatchPixelExact = true;
    m_BatchPixels = 0.0;
    m_BatchCoversOutput = false;
    // Both start pointers must be set before ResetBatch runs, as writing begins there.
    m_VertexWrite = m_VertexStart;
    m_IndexWrite = m_IndexStart;
}

void CRender::OpenBatch()
{
    // Returns memory still held and falls back to the own arrays, which stay in use if the device
    // gives none.
    CloseBatch();
    SVertex* vertices = nullptr;
    uint16_t* indices = nullptr;
    if (m_Device != nullptr && m_Device->AcquireBatch(MAX_BATCH_VERTICES, MAX_BATCH_INDICES, vertices, indices))
    {
        // The device's own memory, locked with discard: meshes are copied straight in.
        m_VertexStart = vertices;
        m_IndexStart = indices;
        m_Acquired = true;
    }
    ResetBatch();
}

void CRender::CloseBatch()
{
    // Only memory not yet handed over by a draw is returned. Meshes still in the batch are
    // discarded by the reset below.
    if (m_Acquired && m_Device != nullptr)
        m_Device->ReleaseBatch();
    m_Acquired = false;
    m_VertexStart = m_Vertices.get();
    m_IndexStart = m_Indices.get();
    ResetBatch();
}

void CRender::BeginFrame()
{
    // The picture of the previous frame must be shown before this one is cleared and drawn.
    CompleteFrame(true);
    m_WritingMask = false;
    m_ClipApplied = false;
    // A clip from the last frame must not come back through an ApplyClipMask without a mask.
    m_HaveLastClip = false;
    SetClip(SClipState());
    CloseBatch();
    if (m_Device != nullptr)
        m_Device->Clear(m_ClearColor);
    // Set after the clear: the first batch may report that it covers the whole output.
    m_FirstBatch = true;
    OpenBatch();
    m_DrawCalls = 0;
    m_FrameTriangles = 0;
    m_RejectedMeshes = 0;
}

void CRender::EndFrame()
{
    // No new batch is opened, so no device memory stays acquired while the frame is presented.
    Flush(false);
    m_CurrentTexture = nullptr;
    if (m_Device != nullptr)
    {
        m_Device->Present();
        // ShowFrame is left to CompleteFrame, which can poll for it instead of waiting.
        m_FramePending = true;
    }
}

// Returns false in one case: a frame is pending, the caller does not want to wait, and the device
// has not finished drawing it.
bool CRender::CompleteFrame(bool wait)
{
    if (!m_FramePending)
        return true;
    if (m_Device == nullptr)
    {
        m_FramePending = false;
        return true;
    }
    if (!wait && !m_Device->IsDrawn())
        return false;
    m_Device->ShowFrame();
    m_FramePending = false;
    return true;
}

void CRender::Finish()
{
    // Meshes still in the batch go to the device first, so that they are part of what it finishes.
    Flush(true);
    if (m_Device != nullptr)
        m_Device->Finish();
}

// Sends the complete state from the stored values, which the setters keep up to date even while
// there is no device.
void CRender::ApplySpriteStates()
{
    if (m_Device == nullptr)
        return;
    m_Device->SetProjection(m_OutputWidth, m_OutputHeight, m_Combined);
    m_Device->SetBlendMode(m_BlendMode);
    m_Device->SetTextureWrap(m_TextureWrap);
}

void CRender::SetRenderMode(int mode)
{
    if (mode == m_RenderMode)
        return;
    // Meshes already added belong to the old mode. The flush may itself set the mode to 0, so the
    // new value is stored after it.
    Flush(true);
    m_RenderMode = mode;
    if (mode == 0)
        ApplySpriteStates();
}

// Draws the batch and starts afresh. With relock a new batch is opened for further meshes; without
// it the batch stays closed and no device memory is held.
void CRender::Flush(bool relock)
{
    // An empty batch costs no draw call, and with relock it is kept as it is, acquired memory
    // included.
    if (m_BatchTriangles == 0)
    {
        if (!relock)
            CloseBatch();
        // A flush from within AppendMesh keeps the mutex, because the mesh being appended has yet
        // to be copied.
        if (!m_Appending)
            ReleaseMainMutex();
        return;
    }
    ++m_DrawCalls;
    if (m_RenderMode != 0)
    {
        m_RenderMode = 0;
        ApplySpriteStates();
    }
    bool skipped = false;
    if (m_DebugFlag)
    {
        const int limit = ReadDebugDrawLimit();
        // Counts from the first draw of the frame: a limit of 3 lets three draws through and skips
        // the fourth and later ones; -1 sets no limit.
        skipped = limit != -1 && m_DrawCalls - 1 >= limit;
    }
    if (m_Device != nullptr && !skipped)
    {
        SDrawBatch batch;
        batch.texture = m_CurrentTexture;
        batch.vertices = m_VertexStart;
        batch.vertexCount = static_cast<int>(m_VertexWrite - m_VertexStart);
        batch.indices = m_IndexStart;
        batch.indexCount = static_cast<int>(m_IndexWrite - m_IndexStart);
        // The combined colour keeps a bit only if all vertices have it, so all bits set means
        // every vertex is opaque white, and a top byte of 0xFF means all are opaque.
        batch.opaqueWhite = m_BatchColors == 0xFFFFFFFFu;
        batch.opaqueColors = (m_BatchColors >> 24) == 0xFFu;
        batch.pixelExact = m_BatchPixelExact;
        // Capped so that the sum of many large sprites fits an int.
        batch.pixels = static_cast<int>(std::min(m_BatchPixels, 1e9));
        batch.coversOutput = m_BatchCoversOutput;
        m_Device->Draw(batch); // the acquired memory goes with it
        // Keeps the CloseBatch below from releasing memory that went with the draw. After a
        // skipped draw the flag stays set and the memory is released there.
        m_Acquired = false;
    }
    m_FirstBatch = false;
    if (relock)
        OpenBatch();
    else
        CloseBatch();
    if (!m_Appending)
        ReleaseMainMutex();
}

void CRender::HoldMainMutex()
{
    // Asked for with each mesh; the flag makes the first one lock and the rest return at once,
    // since the mutex must not be locked twice.
    if (m_HoldsMainMutex)
        return;
    g_MainMutex.lock();
    m_HoldsMainMutex = true;
}

void CRender::ReleaseMainMutex()
{
    if (!m_HoldsMainMutex)
        return;
    m_HoldsMainMutex = false;
    g_MainMutex.unlock();
}

void CRender::AddMesh(STextureInfo* texture, const CSpriteMesh& mesh)
{
    // Held from the batch's first mesh until the batch is drawn: a loading step never runs
    // during an append, and a run of appends pays for the lock once.
    HoldMainMutex();
    // Tells a flush inside AppendMesh not to release the mutex.
    m_Appending = true;
    AppendMesh(texture, mesh);
    m_Appending = false;
}

void CRender::AppendMesh(STextureInfo* texture, const CSpriteMesh& mesh)
{
    const int vertexCount = mesh.GetVertexCount();
    const int indexCount = mesh.GetIndexCount();
    // The limits are strict like those of the room test further down, so an accepted mesh fits
    // once the batch has been flushed.
    if (vertexCount <= 0 || indexCount <= 0 || vertexCount >= MAX_BATCH_VERTICES ||
        indexCount >= MAX_BATCH_INDICES || mesh.GetVertices() == nullptr || mesh.GetIndices() == nullptr)
    {
        // A mesh without vertices and indices is simply nothing to draw. Others are counted, and
        // the first of a frame is reported.
        if (vertexCount != 0 || indexCount != 0)
        {
            if (m_RejectedMeshes++ == 0)
                PrintError("Mesh of %d vertices and %d indices does not fit a batch", vertexCount, indexCount);
        }
        return;
    }

    if (m_WritingMask)
    {
        CollectMask(mesh);
        return;
    }

    // A texture object without a texture counts as none, so such meshes share a batch with
    // untextured ones.
    STextureInfo* t = (texture != nullptr && texture->HasTexture()) ? texture : nullptr;
    const int triangles = indexCount / 3;
    m_FrameTriangles += triangles;
    // Tested before the counts are raised, because a flush sets them back to 0.
    if (m_BatchVertices + vertexCount >= MAX_BATCH_VERTICES || m_BatchIndices + indexCount >= MAX_BATCH_INDICES)
        Flush(true);
    if (t != m_CurrentTexture)
    {
        // The flush hands over the old m_CurrentTexture with the meshes that used it, so the new
        // one is stored afterwards.
        Flush(true);
        m_CurrentTexture = t;
    }
    m_BatchVertices += vertexCount;
    m_BatchIndices += indexCount;
    m_BatchQuads += triangles / 2;

    const SVertex* vertices = mesh.GetVertices();
    // Untextured meshes draw the same with any sampling; textures that ask for point sampling
    // have it anyway.
    if (m_BatchPixelExact && t != nullptr && !t->nearestFilter)
        m_BatchPixelExact = vertexCount == 4 && ShowsTexelsOneToOne(vertices, *t);
    if (vertexCount == 4)
    {
        // A sprite quad's corners: top left, top right, bottom left.
        const float dx = vertices[1].x - vertices[0].x;
        const float dy = vertices[1].y - vertices[0].y;
        const float ex = vertices[2].x - vertices[0].x;
        const float ey = vertices[2].y - vertices[0].y;
        // The cross product of the two edges is the quad's area, rotated or not. A 10 by 20 quad
        // at 2.25 pixels per unit area adds 450.
        m_BatchPixels += std::fabs(static_cast<double>(dx) * ey - static_cast<double>(dy) * ex) * m_PixelsPerArea;
        std::memcpy(m_VertexWrite, vertices, sizeof(SVertex) * 4); // quads: a fixed-size copy
        m_BatchColors &= vertices[0].color & vertices[1].color & vertices[2].color & vertices[3].color;
        // Only the frame's first draw can stand in for the clear.
        if (m_FirstBatch && !m_BatchCoversOutput && indexCount == 6 && IsWholeQuad(mesh.GetIndices()))
            m_BatchCoversOutput = CoversOutput(vertices);
    }
    else
    {
        std::memcpy(m_VertexWrite, vertices, sizeof(SVertex) * vertexCount);
        for (int i = 0; i < vertexCount; ++i)
            m_BatchColors &= vertices[i].color;
    }
    m_VertexWrite += vertexCount;
    m_BatchTriangles += triangles;
    const uint16_t* source = mesh.GetIndices();
    const uint16_t base = m_VertexBase;
    const uint16_t last = static_cast<uint16_t>(vertexCount - 1);
    // Indices are moved to where the vertices were put: with 8 vertices before it, index 3 becomes
    // 11. An index beyond the mesh is held at its last vertex, so it cannot reach vertices of
    // another mesh.
    for (int i = 0; i < indexCount; ++i)
        m_IndexWrite[i] = static_cast<uint16_t>(base + std::min(source[i], last));
    m_IndexWrite += indexCount;
    m_VertexBase = static_cast<uint16_t>(m_VertexBase + vertexCount);
}

void CRender::SetBlendMode(int mode)
{
    if (mode == m_BlendMode)
        return;
    // Meshes already added must be drawn with the old mode. The new one is stored even without a
    // device, for ApplySpriteStates.
    Flush(true);
    m_BlendMode = mode;
    if (m_Device != nullptr)
        m_Device->SetBlendMode(mode);
}

// Draws the line as a quad. The offset goes to both sides, so the line is twice the thickness
// wide; equal end points give a quad without area.
void CRender::DrawLine(Vector from, Vector to, float thickness, const Color& color)
{
    SetRenderMode(0);
    SetBlendMode(BLEND_NORMAL);

    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    // Lines along an axis are taken first, so that the divisions by dy below never divide by zero.
    if (dx == 0.0f)
        m_LineNormal = Vector(dy > 0.0f ? 1.0f : -1.0f, 0.0f);
    else if (dy == 0.0f)
        m_LineNormal = Vector(0.0f, dx > 0.0f ? -1.0f : 1.0f);
    else if (dy < 0.0f)
        m_LineNormal = Vector(-1.0f, dx / dy);
    else
        m_LineNormal = Vector(1.0f, -dx / dy);
    // From (0, 0) to (3, 4) the normal is (1, -0.75) with length 1.25, so (0.8, -0.6) once
    // divided. A thickness of 2 makes it (1.6, -1.2).
    const float length = std::sqrt(m_LineNormal.x * m_LineNormal.x + m_LineNormal.y * m_LineNormal.y);
    if (length != 0.0f)
    {
        m_LineNormal.x /= length;
        m_LineNormal.y /= length;
    }
    m_LineNormal.x *= thickness;
    m_LineNormal.y *= thickness;

    SVertex* vertices = m_LineMesh.GetVertices();
    // Two corners at the start and two at the end, in the order the indices 0 1 2 3 2 1 expect.
    const float points[4][2] = {{from.x - m_LineNormal.x, from.y - m_LineNormal.y},
                                {from.x + m_LineNormal.x, from.y + m_LineNormal.y},
                                {to.x - m_LineNormal.x, to.y - m_LineNormal.y},
                                {to.x + m_LineNormal.x, to.y + m_LineNormal.y}};
    const float coords[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const uint32_t packed = color.GetPackedColor();
    for (int i = 0; i < 4; ++i)
    {
        vertices[i].x = points[i][0];
        vertices[i].y = points[i][1];
        vertices[i].z = 0.0f;
        vertices[i].u = coords[i][0];
        vertices[i].v = coords[i][1];
        vertices[i].color = packed;
    }
    AddMesh(nullptr, m_LineMesh);
}

void CRender::BeginClipMask()
{
    // Meshes added so far are drawn under the clip that was in force for them.
    Flush(true);
    m_CurrentTexture = nullptr;
    // A second Begin before Apply restarts the mask but keeps the outer clip noted by the first.
    if (!m_WritingMask)
        m_OuterClip = m_ClipApplied ? m_Clip : SClipState();
    m_WritingMask = true;
    m_Mask = SMaskShape();
}

void CRender::ApplyClipMask()
{
    Flush(true);
    m_CurrentTexture = nullptr;
    SClipState clip;
    if (m_WritingMask)
    {
        clip = ClipOfMask();
        // Nested in the clip in force at Begin: both hold.
        if (m_OuterClip.scissor)
        {
            if (!clip.scissor)
            {
                clip.scissor = true;
                clip.left = clip.top = 0;
                clip.right = m_OutputWidth;
                clip.bottom = m_OutputHeight;
            }
            // The overlap of both: 100 to 300 within 200 to 500 leaves 200 to 300.
            clip.left = std::max(clip.left, m_OuterClip.left);
            clip.top = std::max(clip.top, m_OuterClip.top);
            clip.right = std::min(clip.right, m_OuterClip.right);
            clip.bottom = std::min(clip.bottom, m_OuterClip.bottom);
        }
        // The own mask comes first and the outer ones follow from the inside out, so those dropped
        // for lack of room are the outermost.
        for (int i = 0; i < m_OuterClip.maskCount; ++i)
        {
            if (clip.maskCount == SClipState::MAX_MASKS)
            {
                if (m_MaskOverflows++ == 0)
                    PrintError("More than %d rotated clips inside each other: the outermost are left out",
                               SClipState::MAX_MASKS);
                break;
            }
            std::copy(m_OuterClip.masks[i], m_OuterClip.masks[i] + 6, clip.masks[clip.maskCount++]);
        }
        if (clip.scissor)
        {
            // Rectangles that do not meet would end before they begin: 100 to 200 within 300 to
            // 400 gives left 300 and right 200. Raising right to 300 makes the clip empty.
            clip.right = std::max(clip.right, clip.left);
            clip.bottom = std::max(clip.bottom, clip.top);
            // A rectangle around the whole output clips nothing.
            if (clip.left <= 0 && clip.top <= 0 && clip.right >= m_OutputWidth && clip.bottom >= m_OutputHeight)
                clip.scissor = false;
        }
        m_WritingMask = false;
        // Kept so that ApplyClipMask without a Begin can bring this clip back later in the frame.
        m_LastClip = clip;
        m_HaveLastClip = true;
    }
    else
    {
        // The last mask of the frame again; before any, nothing shows.
        if (m_HaveLastClip)
            clip = m_LastClip;
        else
        {
            clip.scissor = true;
            clip.left = clip.top = clip.right = clip.bottom = 0;
        }
    }
    m_ClipApplied = true;
    SetClip(clip);
}

void CRender::EndClipMask()
{
    // Draws the clipped meshes before the clip goes. All clips are removed, outer ones included,
    // but the last one stays available to ApplyClipMask.
    Flush(true);
    m_CurrentTexture = nullptr;
    m_WritingMask = false;
    m_ClipApplied = false;
    SetClip(SClipState());
}

void CRender::SetClip(const SClipState& clip)
{
    // The copy lets BeginClipMask find the clip in force. Nothing is flushed here, so a caller
    // with meshes in the batch must flush first.
    m_Clip = clip;
    if (m_Device != nullptr)
        m_Device->SetClip(clip);
}

void CRender::ToPixels(float x, float y, float& px, float& py) const
{
    // As the device maps a vertex: the combined matrix, then the viewport (rows counted downwards).
    const float* m = m_Combined;
    const double cx = static_cast<double>(m[0]) * x + static_cast<double>(m[4]) * y + m[12];
    const double cy = static_cast<double>(m[1]) * x + static_cast<double>(m[5]) * y + m[13];
    // Clip coordinates from -1 to 1 become 0 to the width; for rows 1 is the top, hence the
    // subtraction from the height.
    px = static_cast<float>((cx + 1.0) * 0.5 * m_OutputWidth);
    py = static_cast<float>(m_OutputHeight - (cy + 1.0) * 0.5 * m_OutputHeight);
}

namespace
{
// Within a 128th of a pixel: point sampling and linear filtering then differ by under 1 in 255.
constexpr double EXACT_TOLERANCE = 1.0 / 128.0;

bool Near(double a, double b)
{
    return std::fabs(a - b) < EXACT_TOLERANCE;
}

bool NearWhole(double a)
{
    // 2.995 counts as whole, 2.98 does not.
    return Near(a, std::round(a));
}

// Texel coordinate t = first + step * (p - from) along one axis: one texel a pixel, and the texel
// centres where the pixel centres are (both whole-numbered positions shifted by a half).
bool OneToOne(double from, double to, double firstTexel, double lastTexel)
{
    const double pixels = to - from;
    const double texels = lastTexel - firstTexel;
    // Written as a negation so that a NaN is refused as well. The quad must be at least a pixel
    // long and show as many texels as pixels.
    if (!(std::fabs(pixels) >= 1.0) || !Near(std::fabs(texels), std::fabs(pixels)))
        return false;
    const double step = (texels > 0.0) == (pixels > 0.0) ? 1.0 : -1.0;
    // For pixels 100 to 164 and texels 0 to 64 the value is -100, which is whole; starting at
    // 100.5 it is not. A mirrored image runs backwards with step -1 and is judged by the sum.
    return NearWhole(firstTexel - step * from);
}
} // namespace

bool CRender::CoversOutput(const SVertex* corners) const
{
    float px[4];
    float py[4];
    for (int i = 0; i < 4; ++i)
        ToPixels(corners[i].x, corners[i].y, px[i], py[i]);
    // Compared exactly, so a quad rotated even slightly is not taken as covering.
    if (px[0] != px[2] || px[1] != px[3] || py[0] != py[1] || py[2] != py[3])
        return false;
    // Every pixel centre (whole numbers plus a half) inside, by more than the rasteriser's grid.
    constexpr float MARGIN = 0.25f;
    const float width = static_cast<float>(m_OutputWidth);
    const float height = static_cast<float>(m_OutputHeight);
    // For a width of 800 the sides must reach 0.25 and 799.75. The smaller and larger values are
    // used, so a mirrored quad counts too.
    return std::min(px[0], px[1]) <= 0.5f - MARGIN && std::max(px[0], px[1]) >= width - 0.5f + MARGIN &&
           std::min(py[0], py[2]) <= 0.5f - MARGIN && std::max(py[0], py[2]) >= height - 0.5f + MARGIN;
}

// True if point sampling and linear filtering would show this quad the same. AppendMesh clears the
// batch's pixelExact flag on the first textured mesh that fails here.
bool CRender::ShowsTexelsOneToOne(const SVertex* corners, const STextureInfo& texture) const
{
    float px[4];
    float py[4];
    for (int i = 0; i < 4; ++i)
        ToPixels(corners[i].x, corners[i].y, px[i], py[i]);
    const double w = texture.width;
    const double h = texture.height;
    // Axis-aligned, u following x alone and v following y alone.
    if (!Near(py[0], py[1]) || !Near(py[2], py[3]) || !Near(px[0], px[2]) || !Near(px[1], px[3]))
        return false;
    // Texture coordinates are multiplied by the texture's size, so that the tolerance is a
    // fraction of a texel.
    if (!Near(corners[0].u * w, corners[2].u * w) || !Near(corners[1].u * w, corners[3].u * w) ||
        !Near(corners[0].v * h, corners[1].v * h) || !Near(corners[2].v * h, corners[3].v * h))
        return false;
    return OneToOne(px[0], px[1], corners[0].u * w, corners[1].u * w) &&
           OneToOne(py[0], py[2], corners[0].v * h, corners[2].v * h);
}

void CRender::CollectMask(const CSpriteMesh& mesh)
{
    const SVertex* vertices = mesh.GetVertices();
    const int count = mesh.GetVertexCount();
    const bool first = m_Mask.meshes == 0;
    // The first mesh's corners and indices are kept in case it stays the only one; further meshes
    // just widen the bounds.
    if (first)
    {
        m_Mask.quad = count == 4 && mesh.GetIndexCount() == 6;
        if (m_Mask.quad)
            std::copy(mesh.GetIndices(), mesh.GetIndices() + 6, m_Mask.indices);
    }
    ++m_Mask.meshes;
    m_Mask.vertices += count;
    for (int i = 0; i < count; ++i)
    {
        float px = 0.0f;
        float py = 0.0f;
        ToPixels(vertices[i].x, vertices[i].y, px, py);
        if (first && m_Mask.quad)
        {
            m_Mask.corners[i][0] = px;
            m_Mask.corners[i][1] = py;
        }
        // The bounds start from the first vertex, so no starting value of the struct can enter
        // them.
        if (first && i == 0)
        {
            m_Mask.minX = m_Mask.maxX = px;
            m_Mask.minY = m_Mask.maxY = py;
        }
        m_Mask.minX = std::min(m_Mask.minX, px);
        m_Mask.maxX = std::max(m_Mask.maxX, px);
        m_Mask.minY = std::min(m_Mask.minY, py);
        m_Mask.maxY = std::max(m_Mask.maxY, py);
    }
}

namespace
{
// Pixels whose centres (i + 0.5) lie in [from, to): an edge through a centre takes the pixel on
// its right or below it, as the rasteriser does.
void CoveredRange(float from, float to, int limit, int& first, int& end)
{
    // From 10.5 to 20.5 gives pixels 10 to 19, with 20 as the end; from 10.6 the first is 11.
    // Clamping happens before the conversion, so a far-off coordinate cannot overflow the int.
    const double a = std::ceil(static_cast<double>(from) - 0.5);
    const double b = std::ceil(static_cast<double>(to) - 0.5);
    first = static_cast<int>(std::clamp(a, 0.0, static_cast<double>(limit)));
    end = static_cast<int>(std::clamp(b, 0.0, static_cast<double>(limit)));
    if (end < first)
        end = first;
}

// The pixels a rectangle of pixel coordinates touches at all.
void TouchedRange(float from, float to, int limit, int& first, int& end)
{
    // From 10.2 to 20.1 gives 10 to 21, one pixel more at an edge than CoveredRange might take, so
    // that no partly covered pixel is lost.
    first = static_cast<int>(std::clamp(std::floor(static_cast<double>(from)), 0.0, static_cast<double>(limit)));
    end = static_cast<int>(std::clamp(std::ceil(static_cast<double>(to)), 0.0, static_cast<double>(limit)));
    if (end < first)
        end = first;
}
} // namespace

namespace
{
// The corners of a quad mask as a parallelogram: a corner and the two edges from it. The two
// triangles share one diagonal; the corner is the third one of the first triangle.
bool ParallelogramOf(const float (*corners)[2], const uint16_t* indices, float origin[2], float e1[2], float e2[2])
{
    // Sets of corner numbers, one bit each. The indices 0 1 2 3 2 1 give {0, 1, 2} and {1, 2, 3},
    // which share {1, 2}; near is then corner 0 and far corner 3.
    unsigned first = 0;
    unsigned second = 0;
    for (int i = 0; i < 6; ++i)
        (i < 3 ? first : second) |= indices[i] < 4 ? 1u << indices[i] : 0u;
    const unsigned shared = first & second;
    // Also refuses triangles with a repeated corner or an index above 3, as their sets have fewer
    // than three bits.
    if (__builtin_popcount(first) != 3 || __builtin_popcount(second) != 3 || __builtin_popcount(shared) != 2)
        return false;
    const float* near = corners[__builtin_ctz(first & ~shared)];
    const float* far = corners[__builtin_ctz(second & ~shared)];
    const float* a = corners[__builtin_ctz(shared)];
    // Clearing the lowest shared bit leaves the other end of the diagonal.
    const float* b = corners[__builtin_ctz(shared & (shared - 1))];
    for (int k = 0; k < 2; ++k)
    {
        origin[k] = near[k];
        e1[k] = a[k] - near[k];
        e2[k] = b[k] - near[k];
    }
    // The far corner is the near one plus both edges.
    const float extent = std::max({std::fabs(e1[0]), std::fabs(e1[1]), std::fabs(e2[0]), std::fabs(e2[1])});
    // The tolerance grows with the longest edge: 0.1 pixel for an edge of 1000.
    return std::fabs(near[0] + e1[0] + e2[0] - far[0]) <= extent * 1e-4f &&
           std::fabs(near[1] + e1[1] + e2[1] - far[1]) <= extent * 1e-4f;
}
} // namespace

// Turns the collected shape into a clip: a pixel rectangle for an upright quad, a rectangle plus
// an exact test for a rotated one, and the surrounding rectangle for anything else.
SClipState CRender::ClipOfMask()
{
    SClipState clip;
    clip.scissor = true;
    if (m_Mask.meshes == 0)
        return clip; // nothing drawn: nothing shows

    if (m_Mask.meshes == 1 && m_Mask.quad)
    {
        // An axis-aligned quad: every corner a corner of the rectangle around them.
        bool aligned = true;
        // Exact comparison works here because the bounds were copied from these same corner
        // values.
        for (const float* corner : m_Mask.corners)
            aligned = aligned && (corner[0] == m_Mask.minX || corner[0] == m_Mask.maxX) &&
                      (corner[1] == m_Mask.minY || corner[1] == m_Mask.maxY);
        if (aligned)
        {
            CoveredRange(m_Mask.minX, m_Mask.maxX, m_OutputWidth, clip.left, clip.right);
            CoveredRange(m_Mask.minY, m_Mask.maxY, m_OutputHeight, clip.top, clip.bottom);
            return clip;
        }

        float o[2], e1[2], e2[2];
        if (ParallelogramOf(m_Mask.corners, m_Mask.indices, o, e1, e2))
        {
            // The device tests each pixel within the rectangle around the mask.
            TouchedRange(m_Mask.minX, m_Mask.maxX, m_OutputWidth, clip.left, clip.right);
            TouchedRange(m_Mask.minY, m_Mask.maxY, m_OutputHeight, clip.top, clip.bottom);
            const double det = static_cast<double>(e1[0]) * e2[1] - static_cast<double>(e1[1]) * e2[0];
            // The determinant is the quad's area in pixels; near zero the division below would be
            // meaningless.
            if (std::fabs(det) < 1e-6)
            {
                clip.right = clip.left; // no area
                return clip;
            }
            // (s, t) of a pixel centre p, where p = o + s e1 + t e2.
            float* m = clip.masks[clip.maskCount++];
            // The inverse of the matrix with columns e1 and e2; inside the quad s and t both run
            // from 0 to 1. With o (10, 10), e1 (4, 4) and e2 (-4, 4) the determinant is 32, and
            // the point (10, 14) gives s = 0.125 * 10 + 0.125 * 14 - 2.5 = 0.5 and t = 0.5.
            m[0] = static_cast<float>(e2[1] / det);
            m[1] = static_cast<float>(-e2[0] / det);
            m[2] = static_cast<float>((static_cast<double>(e2[0]) * o[1] - static_cast<double>(e2[1]) * o[0]) / det);
            m[3] = static_cast<float>(-e1[1] / det);
            m[4] = static_cast<float>(e1[0] / det);
            m[5] = static_cast<float>((static_cast<double>(e1[1]) * o[0] - static_cast<double>(e1[0]) * o[1]) / det);
            return clip;
        }
    }

    // Several meshes or another shape: the rectangle around them.
    if (m_IrregularMasks++ == 0)
        PrintError("A clip mask is one quad, not %d meshes of %d vertices: clipped to the rectangle around them",
                   m_Mask.meshes, m_Mask.vertices);
    CoveredRange(m_Mask.minX, m_Mask.maxX, m_OutputWidth, clip.left, clip.right);
    CoveredRange(m_Mask.minY, m_Mask.maxY, m_OutputHeight, clip.top, clip.bottom);
    return clip;
}

void CRender::SetTextureWrap(bool wrap)
{
    if (wrap == m_TextureWrap)
        return;
    // As with the blend mode, meshes already added keep the setting they were added under.
    Flush(true);
    m_TextureWrap = wrap;
    if (m_Device != nullptr)
        m_Device->SetTextureWrap(wrap);
}

// Copies tightly packed pixels into the texture with the first and third bytes swapped. Three-byte
// pixels become opaque; other sizes and empty input leave the texture unchanged.
void CRender::UpdateTexture(const uint8_t* pixels, int bytesPerPixel, int width, int height, STextureInfo& texture)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return;
    const size_t count = static_cast<size_t>(width) * height;
    // Memory is set up again only when the size differs, so repeated updates of the same size
    // reuse it.
    if (texture.width != width || texture.height != height || texture.pixels.size() != count * 4)
    {
        texture.width = width;
        texture.height = height;
        texture.pixels.assign(count * 4, 0);
    }
    uint8_t* dest = texture.pixels.data();
    if (bytesPerPixel == 4)
    {
        for (size_t i = 0; i < count; ++i, pixels += 4, dest += 4)
        {
            dest[0] = pixels[2];
            dest[1] = pixels[1];
            dest[2] = pixels[0];
            dest[3] = pixels[3];
        }
    }
    else
    {
        for (size_t i = 0; i < count; ++i, pixels += 3, dest += 4)
        {
            dest[0] = pixels[2];
            dest[1] = pixels[1];
            dest[2] = pixels[0];
            dest[3] = 255;
        }
    }
    texture.Touch();
}

// Reads a picture whose left half holds the colours and whose right half holds the alpha, and
// makes a texture of half the width.
void CRender::UpdateTextureSplitAlpha(const uint8_t* pixels, int width, int height, STextureInfo& texture)
{
    const int half = static_cast<int>(width * 0.5f);
    if (pixels == nullptr || half <= 0 || height <= 0)
        return;
    const size_t count = static_cast<size_t>(half) * height;
    if (texture.width != half || texture.height != height || texture.pixels.size() != count * 4)
    {
        texture.width = half;
        texture.height = height;
        texture.pixels.assign(count * 4, 0);
    }
    // Source rows keep their full width. With an odd width the halves round down and the last
    // column is not used.
    const size_t stride = static_cast<size_t>(width) * 3;
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* row = pixels + stride * y;
        uint8_t* dest = texture.pixels.data() + static_cast<size_t>(y) * half * 4;
        for (int x = 0; x < half; ++x, dest += 4)
        {
            const uint8_t* picture = row + x * 3;
            dest[0] = picture[2];
            dest[1] = picture[1];
            dest[2] = picture[0];
            // The alpha is the first byte of the matching pixel in the right half: for a width of
            // 512 and x = 10 the colour starts at byte 30 and the alpha is byte 798.
            dest[3] = row[(x + half) * 3];
        }
    }
    texture.Touch();
}

bool CRender::ReadPixels(int x, int y, int width, int height, uint8_t* rgb)
{
    // Meshes still waiting in the batch are not flushed here, so a caller who wants them in the
    // result calls Finish first.
    return m_Device != nullptr && m_Device->ReadPixels(x, y, width, height, rgb);
}

// ---- What the owner hands in: view fit, handler, configuration, draw limit ----

void CRender::NotifyRenderChange(int type)
{
    if (m_RenderChangeHandler)
        m_RenderChangeHandler(static_cast<RenderChangeType>(type));
}

Vector CRender::ReadViewScale() const
{
    if (m_SystemInfo != nullptr)
        return m_SystemInfo->GetViewScale();
    return Vector(1.0f, 1.0f);
}

bool CRender::ReadCheats() const
{
    bool cheats = false;
    if (m_Config != nullptr)
        m_Config->GetBool("cheats", cheats);
    return cheats;
}

int CRender::ReadDebugDrawLimit() const
{
    // Without a limit function the answer is -1, which Flush takes as no limit.
    return m_DebugDrawLimit ? m_DebugDrawLimit() : -1;
}
} // namespace TVZ
