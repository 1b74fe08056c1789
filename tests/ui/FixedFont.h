/*
 * Builds a font in memory whose advances are easy to add up by hand, so text can be measured
 * without a font file. The local add appends one glyph at a time; the finished list is then sorted
 * and numbered, and the font-wide values are filled in.
 */
#pragma once

#include "render/FontInfo.h"

#include <algorithm>
#include <cstdint>

// A font of fixed advances: letters and digits take 1 + 9 = 10 units, a space 5, the three
// CJK characters 16; "A" then "V" kerns by -2. "~" and everything else is missing.
inline TVZ::SFontInfo MakeFixedFont(float uvShift = 0.0f)
{
    TVZ::SFontInfo font;
    auto add = [&](uint32_t code, int xOffset, int xAdvance) {
        TVZ::SGlyphInfo glyph;
        glyph.code = static_cast<uint16_t>(code);
        glyph.xOffset = xOffset;
        glyph.yOffset = 3;
        glyph.xAdvance = xAdvance;
        glyph.width = 8;
        glyph.height = 12;
        // The code picks one of eight columns: 'A' is 65 and 65 % 8 is 1, so leftU is 0.125.
        // uvShift moves both U values.
        glyph.leftU = uvShift + static_cast<float>(code % 8) / 8.0f;
        glyph.topV = 0.25f;
        glyph.rightU = glyph.leftU + 0.125f;
        glyph.bottomV = 0.5f;
        font.glyphs.push_back(glyph);
    };
    add(32, 0, 5);
    for (uint32_t c = 'a'; c <= 'z'; ++c)
        add(c, 1, 9);
    for (uint32_t c = 'A'; c <= 'Z'; ++c)
        add(c, 1, 9);
    for (uint32_t c = '0'; c <= '9'; ++c)
        add(c, 1, 9);
    add(0x270F, 1, 9);
    for (uint32_t c : {0x65E5u, 0x672Cu, 0x8A9Eu})
        add(c, 0, 16);
    // Sorting comes before numbering, so that index equals place: the space is 0, '0' is 1 and 'A'
    // is 11.
    std::sort(font.glyphs.begin(), font.glyphs.end(),
              [](const TVZ::SGlyphInfo& a, const TVZ::SGlyphInfo& b) { return a.code < b.code; });
    for (size_t i = 0; i < font.glyphs.size(); ++i)
        font.glyphs[i].index = static_cast<int>(i);
    font.glyphCount = font.charsCount = static_cast<int>(font.glyphs.size());
    font.kernings['A'] = {{'V', -2}};
    font.kerningsCount = 1;
    font.halfSize = 10.0f;
    font.spaceSize = 5;
    font.lineHeight = 24;
    font.texturePath = "fonts/test.png";
    return font;
}
