#pragma once

#include <algorithm>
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

// Makes room for one more row of a picture of `total` bytes: the buffer grows in steps as the
// rows arrive, never beyond the picture, so that a file that ends early costs what it held.
// Throws std::bad_alloc when the memory cannot be had.
inline void AppendRow(std::vector<uint8_t>& pixels, size_t rowBytes, size_t total)
{
    const size_t needed = pixels.size() + rowBytes;
    if (needed > pixels.capacity())
    {
        const size_t step = std::max<size_t>(pixels.capacity() * 2, size_t(4) << 20);
        pixels.reserve(std::max(needed, std::min(total, step)));
    }
    pixels.resize(needed);
}
} // namespace TVZ
