#pragma once

#include "platform/RenderDevice.h"

#include <epoxy/gl.h>

namespace TVZ
{
// OpenGL 3.3 core device: one shader (texture times vertex colour), one streaming vertex and
// index buffer, a 1 x 1 white texture for untextured draws, and four samplers (clamp or wrap,
// linear or nearest). Device textures are made from the records' pixels at first use.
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
    void ClearStencil() override;
    void SetBlendMode(int mode) override;
    void SetStencilMode(EStencilMode mode) override;
    void SetTextureWrap(bool wrap) override;
    void Draw(STextureInfo* texture, const SVertex* vertices, int vertexCount, const uint16_t* indices,
              int indexCount) override;
    void Present() override;
    bool ReadPixels(int x, int y, int width, int height, uint8_t* rgb) override;

    // Longest index run of one draw call; a batch is drawn in runs of whole quads up to this.
    void SetMaxIndicesPerDraw(int count);

private:
    void Destroy();
    void BindTexture(STextureInfo* texture);
    void Upload(STextureInfo& texture);
    void FreeReleasedTextures();

    bool m_Created = false;
    uint32_t m_Generation = 0;
    GLuint m_Program = 0;
    GLint m_MatrixLocation = -1;
    GLuint m_VertexArray = 0;
    GLuint m_VertexBuffer = 0;
    GLuint m_IndexBuffer = 0;
    GLuint m_WhiteTexture = 0;
    GLuint m_Samplers[4] = {0, 0, 0, 0};
    GLuint m_BoundTexture = 0;
    GLuint m_BoundSampler = 0;
    bool m_Wrap = false;
    int m_MaxIndicesPerDraw = 0;
};
} // namespace TVZ
