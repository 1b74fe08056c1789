#pragma once

#include "core/Vector.h"
#include "platform/RenderDevice.h"
#include "render/BlendMode.h"
#include "render/RenderChangeType.h"
#include "render/SpriteMesh.h"
#include "render/Vertex.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace TVZ
{
class CConfig;
class CSystemInfo;
struct Color;
struct STextureInfo;

// Draws everything on screen as textured, vertex-coloured triangles in batches: consecutive
// meshes with the same texture and states are copied into one vertex and index buffer and drawn
// together. Also keeps the blend modes, lines and the clip masks.
class CRender
{
public:
    using RenderChangeHandler = std::function<void(RenderChangeType)>;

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

    // The view fit that CreateDevice reads (none: the drawable at scale 1).
    void SetSystemInfo(const CSystemInfo* info) { m_SystemInfo = info; }
    // The configuration whose "cheats" CreateDevice reads into the debug flag (none: false).
    void SetConfig(const CConfig* config) { m_Config = config; }
    // Where the debug draw limit comes from (none: -1, every batch is drawn).
    void SetDebugDrawLimitSource(std::function<int()> source) { m_DebugDrawLimit = std::move(source); }
    // Called with 0 before and 1 after each CreateDevice.
    void SetRenderChangeHandler(RenderChangeHandler handler) { m_RenderChangeHandler = std::move(handler); }

    // Applies the output size and the view fit: the render-change handler sees 0 before and 1 after.
    void CreateDevice();
    // Nothing to do on OpenGL, whose device is never lost.
    void CheckDevice();

    // Shows the frame before (see CompleteFrame), clears (to opaque black unless told
    // otherwise), opens a batch; EndFrame draws the open batch and hands the frame over to be
    // shown: the device draws it while the program goes on.
    void BeginFrame();
    void SetClearColor(uint32_t color) { m_ClearColor = color; }
    void EndFrame();
    // Shows the frame handed over by EndFrame once the device has drawn it: waiting for that, or
    // only when it is drawn already. True when no frame waits to be shown afterwards.
    bool CompleteFrame(bool wait);
    bool HasPendingFrame() const { return m_FramePending; }
    // Draws the open batch and waits until the device has drawn everything handed to it.
    void Finish();

    // Applies the states of a mode when it changes (0 is the sprite mode; -1 marks none applied).
    virtual void SetRenderMode(int mode);
    // Draws the open batch.
    virtual void Flush(bool relock);

    // Appends a mesh to the batch; texture null (or without pixels) draws untextured. The main
    // mutex is taken at a batch's first mesh and let go when the batch is drawn (or the frame
    // ends), so no loading step runs while meshes are appended.
    void AddMesh(STextureInfo* texture, const CSpriteMesh& mesh);

    void SetBlendMode(int mode);
    int GetBlendMode() const { return m_BlendMode; }

    // A quad 2 x thickness wide from one point to another, untextured, in normal blending.
    void DrawLine(Vector from, Vector to, float thickness, const Color& color);

    // Clip masks: what is drawn between Begin and Apply is not shown but makes the mask; what is
    // drawn after Apply shows only on the pixels whose centres the mask covers, and inside the
    // clip that was in force at Begin; End removes every clip. A mask that is an axis-aligned
    // quad becomes a scissor rectangle, a rotated or skewed one a mask the device tests per
    // pixel; a clip that covers the whole output is no clip at all.
    void BeginClipMask();
    void ApplyClipMask();
    void EndClipMask();
    // The clip in force (what the device was given).
    const SClipState& GetClip() const { return m_Clip; }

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
    // The mask drawn since BeginClipMask, in output pixels (see SClipState).
    struct SMaskShape
    {
        int meshes = 0;
        int vertices = 0;
        bool quad = false;        // the first mesh is 4 vertices and 6 indices
        float corners[4][2] = {}; // of that mesh
        uint16_t indices[6] = {};
        float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f; // around every mesh
    };

    void ApplySpriteStates();
    void ResetBatch();
    // Points the batch at the device's memory when it gives some (else at the renderer's own);
    // CloseBatch gives back memory that was not drawn.
    void OpenBatch();
    void CloseBatch();
    void HoldMainMutex();
    void ReleaseMainMutex();
    void AppendMesh(STextureInfo* texture, const CSpriteMesh& mesh);
    void NotifyRenderChange(int type);
    Vector ReadViewScale() const;
    bool ReadCheats() const;
    int ReadDebugDrawLimit() const;
    void ToPixels(float x, float y, float& px, float& py) const;
    // Whether a sprite quad (corners top left, top right, bottom left, bottom right) shows the
    // texture's texels one to one, each texel centre on a pixel centre.
    bool ShowsTexelsOneToOne(const SVertex* corners, const STextureInfo& texture) const;
    // Whether an axis-aligned sprite quad holds every pixel centre of the output.
    bool CoversOutput(const SVertex* corners) const;
    void CollectMask(const CSpriteMesh& mesh);
    SClipState ClipOfMask();
    void SetClip(const SClipState& clip);

    std::unique_ptr<IRenderDevice> m_Device;
    const CSystemInfo* m_SystemInfo = nullptr;
    const CConfig* m_Config = nullptr;
    std::function<int()> m_DebugDrawLimit;
    RenderChangeHandler m_RenderChangeHandler;
    CSpriteMesh m_LineMesh;
    Vector m_LineNormal;
    bool m_DebugFlag = false;
    bool m_TextureWrap = false;

    // The open batch, copied into the device's buffers at each flush.
    std::unique_ptr<SVertex[]> m_Vertices;
    std::unique_ptr<uint16_t[]> m_Indices;
    SVertex* m_VertexStart = nullptr; // of the open batch: the device's memory or the arrays above
    uint16_t* m_IndexStart = nullptr;
    bool m_Acquired = false;
    bool m_HoldsMainMutex = false; // from a batch's first mesh until it is drawn
    bool m_Appending = false;
    SVertex* m_VertexWrite = nullptr;
    uint16_t* m_IndexWrite = nullptr;
    STextureInfo* m_CurrentTexture = nullptr;
    uint32_t m_BatchColors = 0xFFFFFFFFu; // every vertex colour of the batch, and-ed
    bool m_BatchPixelExact = true;         // every quad of the batch shows its texels one to one
    double m_BatchPixels = 0.0;            // covered by its quads, about
    bool m_BatchCoversOutput = false;      // one of its quads covers the whole output
    bool m_FirstBatch = false;             // the open batch is the frame's first drawn
    double m_PixelsPerArea = 1.0;          // output pixels in a square design unit
    bool m_FramePending = false;           // handed over by EndFrame, not shown yet

    // Clips: the one in force, the one in force when the mask began, the last one applied.
    bool m_WritingMask = false;
    bool m_ClipApplied = false;
    bool m_HaveLastClip = false;
    SMaskShape m_Mask;
    SClipState m_Clip;
    SClipState m_OuterClip;
    SClipState m_LastClip;
    int m_IrregularMasks = 0; // errors printed once each
    int m_MaskOverflows = 0;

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
