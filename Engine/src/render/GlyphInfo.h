#pragma once

#include <cstdint>

namespace TVZ
{
// One glyph of a bitmap font.
struct SGlyphInfo
{
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t xAdvance = 0;
    float leftU = 0.0f; // the glyph's rectangle in texture coordinates
    float topV = 0.0f;
    float rightU = 0.0f;
    float bottomV = 0.0f;
    uint16_t code = 0;  // the character
    int32_t index = 0;  // position in the font's table after sorting
    float width = 0.0f; // in pixels
    float height = 0.0f;
};
} // namespace TVZ
