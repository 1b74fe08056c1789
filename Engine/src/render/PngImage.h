#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TVZ
{
// A decoded PNG: after the transformations an image with alpha has colour type 6 and four bytes
// per pixel (blue, green, red, alpha), one without alpha colour type 2 and three (blue, green, red).
struct SPngImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 0;
    int colorType = 0;
    size_t rowBytes = 0;
    std::vector<uint8_t> pixels; // height rows of rowBytes, top row first
    bool failed = true;          // not a PNG, damaged, truncated or too large
};

// Largest width or height accepted from an image file, whatever the renderer could make.
constexpr uint32_t MAX_IMAGE_SIDE = 16384;

// The largest texture side the renderer can make (MAX_IMAGE_SIDE until it says, never more):
// larger images are refused before their pixels are read. Safe from any thread.
void SetLargestImageSide(uint32_t side);
uint32_t GetLargestImageSide();

// Decodes PNG bytes held in memory; a bad file gives a failed image.
SPngImage DecodePng(const uint8_t* data, size_t size);
} // namespace TVZ
