#pragma once

#include <cstdint>
#include <memory>

namespace TVZ
{
struct STextureInfo;
struct SVertex;

// Stencil use of the sprite renderer's clip mask.
enum class EStencilMode
{
    Off,        // no stencil test
    WriteMask,  // every pixel drawn writes 2 into the stencil, nothing into the colours
    ApplyMask   // pixels show only where the stencil holds more than 1; elsewhere it becomes 1
};

// The drawing device under the sprite renderer. Only the main thread calls it.
class IRenderDevice
{
public:
    virtual ~IRenderDevice() = default;

    // Makes shaders, buffers and the white texture; false when no device can be used.
    virtual bool Create() = 0;
    virtual bool IsCreated() const = 0;

    // Size of the surface drawn into, in pixels (0 x 0 when unknown).
    virtual void GetOutputSize(int& width, int& height) const = 0;

    // Viewport of the whole output and the combined transform (column-major 4x4).
    virtual void SetProjection(int width, int height, const float* matrix) = 0;

    // Colour (0xAARRGGBB) and stencil 0.
    virtual void Clear(uint32_t color) = 0;
    virtual void ClearStencil() = 0;

    virtual void SetBlendMode(int mode) = 0;
    virtual void SetStencilMode(EStencilMode mode) = 0;
    virtual void SetTextureWrap(bool wrap) = 0;

    // One indexed triangle list; texture null draws untextured (white).
    virtual void Draw(STextureInfo* texture, const SVertex* vertices, int vertexCount, const uint16_t* indices,
                      int indexCount) = 0;

    virtual void Present() = 0;

    // Reads a rectangle of the output, rows top first, three bytes (red, green, blue) per pixel.
    virtual bool ReadPixels(int x, int y, int width, int height, uint8_t* rgb) = 0;
};

// The OpenGL 3.3 core device on the current context.
std::unique_ptr<IRenderDevice> CreateGLRenderDevice();

// Gives back a record's device texture; safe on any thread (freed on the main thread later).
void ReleaseDeviceTexture(STextureInfo& texture);
} // namespace TVZ
