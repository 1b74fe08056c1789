#pragma once

#include "platform/RenderDevice.h"

#include <epoxy/gl.h>

namespace TVZ
{
// OpenGL 3.3 core device on a default framebuffer without depth, stencil or alpha.
// Three programs: texture times vertex colour; the texture alone, for batches whose vertices are
// all opaque white; and texture times colour that discards fragments outside rotated clip masks,
// used only while such a mask is set. Axis-aligned clips are scissor rectangles. Two streaming
// vertex and index rings, into which batches are written in place through a mapping; a 1 x 1
// white texture for untextured draws, and four samplers (clamp or wrap, linear or nearest).
// Device textures are made from the records' pixels at first use.
class CGLRenderDevice : public IRenderDevice
{
public:
    CGLRenderDevice();
    ~CGLRenderDevice() override;

    bool Create() override;
    bool IsCreated() const override { return m_Created; }
    void GetOutputSize(int& width, int& height) const override;
    void SetProjection(int width, int height, const float* matrix) override;
    void Clear(uint32_t color) override;
    void SetBlendMode(int mode) override;
    void SetClip(const SClipState& clip) override;
    void SetTextureWrap(bool wrap) override;
    bool AcquireBatch(int vertexCount, int indexCount, SVertex*& vertices, uint16_t*& indices) override;
    void ReleaseBatch() override;
    void Draw(const SDrawBatch& batch) override;
    void Present() override;
    bool IsDrawn() override;
    void Finish() override;
    void ShowFrame() override;
    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgb) override;

    // Longest index run of one draw call; a batch is drawn in runs of whole quads up to this.
    void SetMaxIndicesPerDraw(int count);
    // Indices drawn after which the device hands the commands to the rasteriser (0: only at
    // the end of the frame), so that it works while the rest of the frame is built.
    void SetFlushIndices(int count) { m_FlushIndices = count > 0 ? count : 0; }
    // The same after batches that cover this many pixels (0: never).
    void SetFlushPixels(int count) { m_FlushPixels = count > 0 ? count : 0; }
    // Clears left out because the frame's first draw covered the whole output opaquely.
    int GetClearsSkipped() const { return m_ClearsSkipped; }

private:
    enum EProgram
    {
        PROGRAM_TINTED,
        PROGRAM_UNTINTED,
        PROGRAM_MASKED,
        PROGRAM_COUNT
    };

    struct SProgram
    {
        GLuint name = 0;
        GLint matrix = -1;
        GLint maskS = -1;
        GLint maskT = -1;
        GLint maskCount = -1;
        unsigned matrixVersion = 0; // of the matrix last handed to it
        unsigned maskVersion = 0;
    };

    void Destroy();
    void UseProgram(EProgram program);
    void ApplyScissor();
    // Binds the batch's texture (uploading it when its pixels changed) with the sampler it
    // needs; true when every texel drawn is opaque.
    bool BindTexture(const SDrawBatch& batch);
    void EnableBlending(bool on);
    void Upload(STextureInfo& texture);
    void Stream(const SDrawBatch& batch, GLintptr& vertexOffset, GLintptr& indexOffset);
    void MakeRoom(GLsizeiptr vertexBytes, GLsizeiptr indexBytes);
    void FreeReleasedTextures();
    void ApplyPendingClear();

    bool m_Created = false;
    uint32_t m_Generation = 0;
    SProgram m_Programs[PROGRAM_COUNT];
    int m_CurrentProgram = -1;
    float m_Matrix[16] = {};
    unsigned m_MatrixVersion = 1;
    unsigned m_MaskVersion = 1;
    int m_ViewHeight = 0;
    SClipState m_Clip;
    // Two streaming rings taken in turn, each with the draws' state over its buffers.
    struct SRing
    {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsync drawn = nullptr; // set when the ring was left: its draws are done once it signals
    };
    static constexpr int RING_COUNT = 2;
    SRing m_Rings[RING_COUNT];
    int m_Ring = 0;
    GLintptr m_VertexOffset = 0; // next free byte of the rings
    GLintptr m_IndexOffset = 0;
    SVertex* m_MappedVertices = nullptr; // the acquired batch, while mapped
    uint16_t* m_MappedIndices = nullptr;
    GLuint m_WhiteTexture = 0;
    GLint m_TextureFormat = GL_RGBA8; // the internal format of every texture made
    GLuint m_Samplers[4] = {0, 0, 0, 0};
    GLuint m_BoundTexture = 0;
    GLuint m_BoundSampler = 0;
    bool m_Wrap = false;
    int m_BlendMode = 3;
    bool m_Blending = true;
    bool m_FramePending = false; // handed to Present, not swapped in yet
    GLsync m_FrameDrawn = nullptr;
    int m_MaxIndicesPerDraw = 0;
    int m_FlushIndices = 0;
    int m_IndicesSinceFlush = 0;
    int m_FlushPixels = 0;
    int m_PixelsSinceFlush = 0;
    bool m_ClearPending = false; // asked for, not done yet
    uint32_t m_PendingClearColor = 0;
    int m_ClearsSkipped = 0;
};
} // namespace TVZ
