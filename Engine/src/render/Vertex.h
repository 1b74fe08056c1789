#pragma once

#include <cstdint>

namespace TVZ
{
// The renderer's vertex, 24 bytes: position, colour 0xAARRGGBB (bytes blue, green, red, alpha)
// and texture coordinates.
struct SVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    uint32_t color = 0xFFFFFFFFu;
    float u;
    float v;

    SVertex() {}
};

static_assert(sizeof(SVertex) == 24, "the vertex layout is shared with the device");
} // namespace TVZ
