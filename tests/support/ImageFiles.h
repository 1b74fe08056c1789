#pragma once

#include <cstdint>
#include <vector>

// Small image files made in memory for decoding tests.
namespace ImageFiles
{
// A PNG of the given libpng colour type and bit depth; `samples` holds the rows' samples
// (one value per channel, 0 to 2^depth - 1), `palette` RGB triples, `transparency` the tRNS bytes
// (palette alphas) or, for grey and RGB images, the transparent colour's samples.
std::vector<uint8_t> Png(int width, int height, int colorType, int bitDepth, const std::vector<uint16_t>& samples,
                         const std::vector<uint8_t>& palette = {}, const std::vector<uint16_t>& transparency = {},
                         bool interlaced = false);

// A baseline (or progressive) JPEG of RGB pixels (three bytes each) at the given quality.
std::vector<uint8_t> Jpeg(int width, int height, const std::vector<uint8_t>& rgb, int quality = 95,
                          bool progressive = false);

// An uncompressed BMP: 24 or 32 bits (pixels as RGB or RGBA bytes), bottom-up unless topDown.
std::vector<uint8_t> Bmp(int width, int height, int bitCount, const std::vector<uint8_t>& pixels, bool topDown = false);
} // namespace ImageFiles
