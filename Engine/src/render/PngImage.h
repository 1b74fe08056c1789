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

// Largest width or height accepted from an image file.
constexpr uint32_t MAX_IMAGE_SIDE = 16384;

// Decodes PNG bytes held in memory; a bad file gives a failed image.
SPngImage DecodePng(const uint8_t* data, size_t size);
} // namespace TVZ
