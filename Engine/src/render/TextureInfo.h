#pragma once

#include "core/Vector.h"

#include <cstdint>
#include <vector>

namespace TVZ
{
// One texture: its nominal size and its pixels. The pixels (blue, green, red, alpha per pixel,
// top row first) are the CPU copy from which the device texture is made at first use on the
// main thread; hit masks read them. Decoding may fill a record on any thread.
struct STextureInfo
{
    STextureInfo() = default;
    // Gives the device texture back (freed on the main thread).
    ~STextureInfo();
    STextureInfo(const STextureInfo&) = delete;
    STextureInfo& operator=(const STextureInfo&) = delete;

    Vector size;               // width and height in pixels, as widgets see the texture
    int width = 0;             // of the pixel buffer
    int height = 0;
    std::vector<uint8_t> pixels;
    bool nearestFilter = false; // point sampling instead of linear filtering

    // Device side, touched on the main thread only.
    uint32_t deviceTexture = 0; // 0 while not uploaded
    uint32_t deviceGeneration = 0;
    int deviceWidth = 0;
    int deviceHeight = 0;
    bool deviceOpaque = false; // every uploaded pixel has alpha 255
    uint64_t pixelVersion = 1;  // raised whenever the pixels change
    uint64_t uploadedVersion = 0;

    // Whether the record holds a texture (the original's texture pointer being set).
    bool HasTexture() const { return width > 0 && height > 0 && !pixels.empty(); }

    // Marks the pixels as changed, so the device texture is refreshed before the next draw.
    void Touch() { ++pixelVersion; }
};
} // namespace TVZ
