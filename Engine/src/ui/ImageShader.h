#pragma once

namespace TVZ
{
struct STextureInfo;
}

namespace TVZ::tarvel::ui
{
// A shader effect an image widget draws through: a vertex and pixel program pair with the
// view-projection matrix "worldViewProj" and the texture sampler "testTexture". The renderer's
// batch is flushed around it; the platform layer provides the programs.
class IImageShader
{
public:
    virtual ~IImageShader() = default;
    // Binds the programs, the matrix (column-major 4 x 4) and the texture (null: untextured).
    virtual void Begin(const float* viewProjection, TVZ::STextureInfo* texture) = 0;
    // Goes back to the renderer's own programs.
    virtual void End() = 0;
};
} // namespace TVZ::tarvel::ui
