#pragma once

#include "render/GlyphInfo.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TVZ
{
// A bitmap font: its glyphs sorted by code (for binary search), its kerning pairs by first code,
// its metrics and the path of its texture.
struct SFontInfo
{
    std::vector<SGlyphInfo> glyphs;
    int glyphCount = 0;    // "char" elements read
    int charsCount = 0;    // the table's size
    int kerningsCount = 0; // as the description states it
    // first code -> (second code, amount) in file order
    std::map<int, std::vector<std::pair<int, int>>> kernings;
    float letterSpacing = 0.0f;
    float halfSize = 0.0f;
    int spaceSize = 8;
    int lineHeight = 0;
    std::string texturePath;

    SFontInfo() = default;
    SFontInfo(const SFontInfo& other) = default;
    SFontInfo& operator=(const SFontInfo& other) = default;
    ~SFontInfo() = default;
};
} // namespace TVZ
