#pragma once

#include <cstdint>
#include <memory>

namespace TVZ
{
struct STextureInfo;
struct SVertex;

// Where drawing shows. Output pixels are counted from the top-left corner, rows downwards; the
// centre of pixel (c, r) lies at (c + 0.5, r + 0.5).
struct SClipState
{
    static constexpr int MAX_MASKS = 4;

    // Pixels outside [left, right) x [top, bottom) are not drawn; off: the whole output.
    bool scissor = false;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // Rotated or skewed masks, each as the inverse of its transform: a pixel centre (x, y)
    // shows only where s = m[0] x + m[1] y + m[2] and t = m[3] x + m[4] y + m[5] both lie in
    // [0, 1) for every mask.
    int maskCount = 0;
    float masks[MAX_MASKS][6] = {};

    bool IsOff() const { return !scissor && maskCount == 0; }
    bool operator==(const SClipState& other) const
    {
        if (scissor != other.scissor || maskCount != other.maskCount)
            return false;
        if (scissor && (left != other.left || top != other.top || right != other.right || bottom != other.bottom))
            return false;
        for (int i = 0; i < maskCount; ++i)
            for (int k = 0; k < 6; ++k)
                if (masks[i][k] != other.masks[i][k])
                    return false;
        return true;
    }
    bool operator!=(const SClipState& other) const { return !(*this == other); }
};

// One batch as the renderer hands it to the device.
struct SDrawBatch
{
    STextureInfo* texture = nullptr; // null draws untextured (white)
    const SVertex* vertices = nullptr;
    int vertexCount = 0;
    const uint16_t* indices = nullptr;
    int indexCount = 0;
    bool opaqueWhite = false; // every vertex colour is 0xFFFFFFFF: the texture shows unchanged
    bool opaqueColors = false; // every vertex colour has alpha 255
    // Every quad shows its texels one to one, each texel centre on a pixel centre: point
    // sampling gives what linear filtering gives.
    bool pixelExact = false;
    int pixels = 0; // about how many pixels the batch's quads cover
    // One of its quads holds every pixel of the output: drawn opaque and unclipped, it leaves
    // nothing of what was there before.
    bool coversOutput = false;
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

    // The whole output to a colour (0xAARRGGBB). A device may leave it to the next draw and
    // leave it out when that draw covers the whole output opaquely.
    virtual void Clear(uint32_t color) = 0;

    virtual void SetBlendMode(int mode) = 0;
    // Confines what is drawn from now on.
    virtual void SetClip(const SClipState& clip) = 0;
    virtual void SetTextureWrap(bool wrap) = 0;

    // Memory for the next batch, room for the counts given, which the renderer fills in place
    // and hands to Draw; ReleaseBatch gives it up undrawn. False: the renderer keeps its own.
    virtual bool AcquireBatch(int vertexCount, int indexCount, SVertex*& vertices, uint16_t*& indices) = 0;
    virtual void ReleaseBatch() = 0;

    // One indexed triangle list, in acquired memory or anywhere else.
    virtual void Draw(const SDrawBatch& batch) = 0;

    // Hands the frame over: it is drawn while the program goes on, and ShowFrame shows it.
    virtual void Present() = 0;
    // Whether everything handed over so far is drawn.
    virtual bool IsDrawn() = 0;
    // Waits until everything handed over so far is drawn.
    virtual void Finish() = 0;
    // Shows the frame handed to Present, once drawn (waiting for it); nothing when none waits.
    virtual void ShowFrame() = 0;

    // Reads a rectangle of the output, rows top first, three bytes (red, green, blue) per pixel.
    virtual bool ReadPixels(int x, int y, int width, int height, uint8_t* rgb) = 0;
};

// The OpenGL 3.3 core device on the current context.
std::unique_ptr<IRenderDevice> CreateGLRenderDevice();

// Gives back a record's device texture; safe on any thread (freed on the main thread later).
void ReleaseDeviceTexture(STextureInfo& texture);
} // namespace TVZ
