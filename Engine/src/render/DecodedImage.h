#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace TVZ
{
// Pixels of a decoded image file: four bytes per pixel in the order blue, green, red, alpha
// (A8R8G8B8 in memory), top row first, no padding between rows.
struct SDecodedImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
};
} // namespace TVZ
