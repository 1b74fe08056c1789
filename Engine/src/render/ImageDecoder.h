#pragma once

#include "render/DecodedImage.h"

#include <cstddef>
#include <cstdint>

namespace TVZ
{
// Decodes image files held in memory into 32-bit pixels; the format is told by the content.
// PNG (every colour type, 16-bit included), JPEG and BMP are read; DDS and anything else fail.
class CImageDecoder
{
public:
    // Any supported format; false (and an empty image) for an unknown, damaged or oversized file.
    static bool Decode(const uint8_t* data, size_t size, SDecodedImage& out);

    static bool DecodePngFile(const uint8_t* data, size_t size, SDecodedImage& out);
    static bool DecodeJpeg(const uint8_t* data, size_t size, SDecodedImage& out);
    static bool DecodeBmp(const uint8_t* data, size_t size, SDecodedImage& out);

    static bool IsDds(const uint8_t* data, size_t size);
};
} // namespace TVZ
