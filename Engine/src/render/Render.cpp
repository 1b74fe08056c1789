#include "render/Render.h"

#include "core/Color.h"
#include "core/Config.h"
#include "core/Console.h"
#include "core/GameApplication.h"
#include "core/SystemInfo.h"
#include "platform/RenderDevice.h"
#include "render/TextureInfo.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace TVZ
{
CRender::CRender()
    : m_Vertices(new SVertex[MAX_BATCH_VERTICES]), m_Indices(new uint16_t[MAX_BATCH_INDICES])
{
    m_LineMesh.Allocate(4, 6);
    static const uint16_t QUAD[6] = {0, 1, 2, 3, 2, 1};
    std::copy(QUAD, QUAD + 6, m_LineMesh.GetIndices());
    std::fill(m_Combined, m_Combined + 16, 0.0f);
    m_Combined[0] = m_Combined[5] = m_Combined[10] = m_Combined[15] = 1.0f;
    ResetBatch();
}

CRender::~CRender() = default;

void CRender::Init()
{
    Init(CreateGLRenderDevice());
}

void CRender::Init(std::unique_ptr<IRenderDevice> device)
{
    m_Device = std::move(device);
    m_CurrentTexture = nullptr;
    if (m_Device != nullptr && !m_Device->Create())
        m_Device.reset();
    CreateDevice();
}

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
    m_Combined[0] = 2.0f * scale.x / w;
    m_Combined[5] = -2.0f * scale.y / h;
    m_Combined[10] = 1.0f;
    m_Combined[12] = 1.0f / w;
    m_Combined[13] = (-1.0f + 2.0f / 256.0f) / h;
    m_Combined[15] = 1.0f;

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
    m_VertexWrite = m_Vertices.get();
    m_IndexWrite = m_Indices.get();
}

void CRender::BeginFrame()
{
    if (m_Device != nullptr)
        m_Device->Clear(m_ClearColor);
    ResetBatch();
    m_DrawCalls = 0;
    m_FrameTriangles = 0;
    m_RejectedMeshes = 0;
}

void CRender::EndFrame()
{
    Flush(false);
    m_CurrentTexture = nullptr;
    if (m_Device != nullptr)
        m_Device->Present();
}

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
    Flush(true);
    m_RenderMode = mode;
    if (mode == 0)
        ApplySpriteStates();
}

void CRender::Flush(bool)
{
    if (m_BatchTriangles == 0)
        return;
    ++m_DrawCalls;
    if (m_RenderMode != 0)
    {
        m_RenderMode = 0;
        ApplySpriteStates();
    }
    const int limit = ReadDebugDrawLimit();
    const bool skipped = m_DebugFlag && limit != -1 && m_DrawCalls - 1 >= limit;
    if (m_Device != nullptr && !skipped)
    {
        m_Device->Draw(m_CurrentTexture, m_Vertices.get(), static_cast<int>(m_VertexWrite - m_Vertices.get()),
                       m_Indices.get(), static_cast<int>(m_IndexWrite - m_Indices.get()));
    }
    ResetBatch();
}

void CRender::AddMesh(STextureInfo* texture, const CSpriteMesh& mesh)
{
    std::lock_guard<std::recursive_mutex> lock(g_MainMutex);

    const int vertexCount = mesh.GetVertexCount();
    const int indexCount = mesh.GetIndexCount();
    if (vertexCount <= 0 || indexCount <= 0 || vertexCount >= MAX_BATCH_VERTICES ||
        indexCount >= MAX_BATCH_INDICES || mesh.GetVertices() == nullptr || mesh.GetIndices() == nullptr)
    {
        if (vertexCount != 0 || indexCount != 0)
        {
            if (m_RejectedMeshes++ == 0)
                PrintError("Mesh of %d vertices and %d indices does not fit a batch", vertexCount, indexCount);
        }
        return;
    }

    STextureInfo* t = (texture != nullptr && texture->HasTexture()) ? texture : nullptr;
    const int triangles = indexCount / 3;
    m_FrameTriangles += triangles;
    if (m_BatchVertices + vertexCount >= MAX_BATCH_VERTICES || m_BatchIndices + indexCount >= MAX_BATCH_INDICES)
        Flush(true);
    if (t != m_CurrentTexture)
    {
        Flush(true);
        m_CurrentTexture = t;
    }
    m_BatchVertices += vertexCount;
    m_BatchIndices += indexCount;
    m_BatchQuads += triangles / 2;

    if (vertexCount == 4)
        std::memcpy(m_VertexWrite, mesh.GetVertices(), sizeof(SVertex) * 4); // quads: a fixed-size copy
    else
        std::memcpy(m_VertexWrite, mesh.GetVertices(), sizeof(SVertex) * vertexCount);
    m_VertexWrite += vertexCount;
    m_BatchTriangles += triangles;
    const uint16_t* source = mesh.GetIndices();
    const uint16_t base = m_VertexBase;
    const uint16_t last = static_cast<uint16_t>(vertexCount - 1);
    for (int i = 0; i < indexCount; ++i)
        m_IndexWrite[i] = static_cast<uint16_t>(base + std::min(source[i], last));
    m_IndexWrite += indexCount;
    m_VertexBase = static_cast<uint16_t>(m_VertexBase + vertexCount);
}

void CRender::SetBlendMode(int mode)
{
    if (mode == m_BlendMode)
        return;
    Flush(true);
    m_BlendMode = mode;
    if (m_Device != nullptr)
        m_Device->SetBlendMode(mode);
}

void CRender::DrawLine(Vector from, Vector to, float thickness, const Color& color)
{
    SetRenderMode(0);
    SetBlendMode(BLEND_NORMAL);

    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (dx == 0.0f)
        m_LineNormal = Vector(dy > 0.0f ? 1.0f : -1.0f, 0.0f);
    else if (dy == 0.0f)
        m_LineNormal = Vector(0.0f, dx > 0.0f ? -1.0f : 1.0f);
    else if (dy < 0.0f)
        m_LineNormal = Vector(-1.0f, dx / dy);
    else
        m_LineNormal = Vector(1.0f, -dx / dy);
    const float length = std::sqrt(m_LineNormal.x * m_LineNormal.x + m_LineNormal.y * m_LineNormal.y);
    if (length != 0.0f)
    {
        m_LineNormal.x /= length;
        m_LineNormal.y /= length;
    }
    m_LineNormal.x *= thickness;
    m_LineNormal.y *= thickness;

    SVertex* vertices = m_LineMesh.GetVertices();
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
    Flush(true);
    m_CurrentTexture = nullptr;
    if (m_Device == nullptr)
        return;
    m_Device->SetStencilMode(EStencilMode::WriteMask);
    m_Device->ClearStencil();
}

void CRender::ApplyClipMask()
{
    Flush(true);
    m_CurrentTexture = nullptr;
    if (m_Device != nullptr)
        m_Device->SetStencilMode(EStencilMode::ApplyMask);
}

void CRender::EndClipMask()
{
    Flush(true);
    m_CurrentTexture = nullptr;
    if (m_Device != nullptr)
        m_Device->SetStencilMode(EStencilMode::Off);
}

void CRender::SetTextureWrap(bool wrap)
{
    if (wrap == m_TextureWrap)
        return;
    Flush(true);
    m_TextureWrap = wrap;
    if (m_Device != nullptr)
        m_Device->SetTextureWrap(wrap);
}

void CRender::UpdateTexture(const uint8_t* pixels, int bytesPerPixel, int width, int height, STextureInfo& texture)
{
    if (pixels == nullptr || width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4))
        return;
    const size_t count = static_cast<size_t>(width) * height;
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
            dest[3] = row[(x + half) * 3];
        }
    }
    texture.Touch();
}

bool CRender::ReadPixels(int x, int y, int width, int height, uint8_t* rgb)
{
    return m_Device != nullptr && m_Device->ReadPixels(x, y, width, height, rgb);
}

// ---- The application's side: view fit, handler, configuration ----

void CRender::NotifyRenderChange(int type)
{
    if (g_Application != nullptr && g_Application->m_RenderChangeHandler)
        g_Application->m_RenderChangeHandler(static_cast<RenderChangeType>(type));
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
    if (g_Application != nullptr)
        g_Application->m_Config.GetBool("cheats", cheats);
    return cheats;
}

int CRender::ReadDebugDrawLimit() const
{
    return g_Application != nullptr ? g_Application->GetDebugDrawLimit() : -1;
}
} // namespace TVZ
