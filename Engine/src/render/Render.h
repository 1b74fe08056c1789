#pragma once

#include "core/Vector.h"
#include "render/BlendMode.h"
#include "render/SpriteMesh.h"
#include "render/Vertex.h"

#include <cstdint>
#include <memory>

namespace TVZ
{
class CSystemInfo;
class IRenderDevice;
struct Color;
struct STextureInfo;

// Draws everything on screen as textured, vertex-coloured triangles in batches: consecutive
// meshes with the same texture and states are copied into one vertex and index buffer and drawn
// together. Also keeps the blend modes, lines and the stencil clip mask.
class CRender
{
public:
    static constexpr int MAX_BATCH_VERTICES = 60000;
    static constexpr int MAX_BATCH_INDICES = 60000;

    CRender();
    virtual ~CRender();
    CRender(const CRender&) = delete;
    CRender& operator=(const CRender&) = delete;

    // Creates the OpenGL device on the current context, then CreateDevice.
    void Init();
    // The same with a device of the caller's (a recording device in tests).
    void Init(std::unique_ptr<IRenderDevice> device);

    // The view fit that CreateDevice reads (the application's when none is given).
    void SetSystemInfo(const CSystemInfo* info) { m_SystemInfo = info; }

    // Applies the output size and the view fit: the render-change handler sees 0 before and 1 after.
    void CreateDevice();
    // Nothing to do on OpenGL, whose device is never lost.
    void CheckDevice();

    // Clears (to opaque black unless told otherwise), opens a batch; EndFrame draws the open
    // batch and presents.
    void BeginFrame();
    void SetClearColor(uint32_t color) { m_ClearColor = color; }
    void EndFrame();

    // Applies the states of a mode when it changes (0 is the sprite mode; -1 marks none applied).
    virtual void SetRenderMode(int mode);
    // Draws the open batch.
    virtual void Flush(bool relock);

    // Appends a mesh to the batch; texture null (or without pixels) draws untextured.
    void AddMesh(STextureInfo* texture, const CSpriteMesh& mesh);

    void SetBlendMode(int mode);
    int GetBlendMode() const { return m_BlendMode; }

    // A quad 2 x thickness wide from one point to another, untextured, in normal blending.
    void DrawLine(Vector from, Vector to, float thickness, const Color& color);

    // Stencil clip: what is drawn between Begin and Apply writes the mask; what is drawn after
    // Apply shows only inside it; End switches the test off.
    void BeginClipMask();
    void ApplyClipMask();
    void EndClipMask();

    // Texture addressing of stage 0: wrap instead of clamp. Flushes when it changes.
    void SetTextureWrap(bool wrap);
    bool GetTextureWrap() const { return m_TextureWrap; }

    // Forgets the texture of the open batch, so that the next mesh starts its own batch.
    void ForgetTexture() { m_CurrentTexture = nullptr; }

    // Video frames: RGB or RGBA pixels (3 or 4 bytes each, red first) into the record's pixels.
    void UpdateTexture(const uint8_t* pixels, int bytesPerPixel, int width, int height, STextureInfo& texture);
    // A 3-byte frame whose left half is the picture and whose right half its alpha matte.
    void UpdateTextureSplitAlpha(const uint8_t* pixels, int width, int height, STextureInfo& texture);

    int GetDrawCalls() const { return m_DrawCalls; }
    int GetFrameTriangles() const { return m_FrameTriangles; }
    int GetRenderMode() const { return m_RenderMode; }
    // Design space to clip space, column-major.
    const float* GetCombinedMatrix() const { return m_Combined; }
    // Whether batches are skipped after the application's debug draw limit ("cheats").
    bool GetDebugFlag() const { return m_DebugFlag; }
    void SetDebugFlag(bool on) { m_DebugFlag = on; }
    IRenderDevice* GetDevice() { return m_Device.get(); }

    // Reads the output (rows top first, red, green, blue); false without a device.
    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgb);

private:
    void ApplySpriteStates();
    void ResetBatch();
    void NotifyRenderChange(int type);
    Vector ReadViewScale() const;
    bool ReadCheats() const;
    int ReadDebugDrawLimit() const;

    std::unique_ptr<IRenderDevice> m_Device;
    const CSystemInfo* m_SystemInfo = nullptr;
    CSpriteMesh m_LineMesh;
    Vector m_LineNormal;
    bool m_DebugFlag = false;
    bool m_TextureWrap = false;

    // The open batch, copied into the device's buffers at each flush.
    std::unique_ptr<SVertex[]> m_Vertices;
    std::unique_ptr<uint16_t[]> m_Indices;
    SVertex* m_VertexWrite = nullptr;
    uint16_t* m_IndexWrite = nullptr;
    STextureInfo* m_CurrentTexture = nullptr;

    float m_Combined[16];
    uint32_t m_ClearColor = 0xFF000000u;
    int m_OutputWidth = 0;
    int m_OutputHeight = 0;

    int m_BlendMode = BLEND_NORMAL;
    int m_RenderMode = -1;
    int m_BatchQuads = 0;
    int m_BatchTriangles = 0;
    int m_BatchVertices = 0;
    int m_BatchIndices = 0;
    uint16_t m_VertexBase = 0;
    int m_DrawCalls = 0;
    int m_FrameTriangles = 0;
    int m_RejectedMeshes = 0;
};
} // namespace TVZ
