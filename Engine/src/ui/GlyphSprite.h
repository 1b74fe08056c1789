#pragma once

#include "ui/ImageWidget.h"

#include <cstdint>

namespace TVZ::tarvel::ui
{
// One character of a text: an image widget that remembers which glyph it shows, so that a new
// layout of the text skips the set-up of a sprite that already shows the same glyph.
class CGlyphSprite : public CImageWidget
{
public:
    static constexpr uint32_t kNoGlyph = 0xFFFFFFFFu;

    // The character code shown (kNoGlyph before the first set-up).
    uint32_t GetGlyphCode() const { return m_GlyphCode; }
    void SetGlyphCode(uint32_t code) { m_GlyphCode = code; }

private:
    uint32_t m_GlyphCode = kNoGlyph;
};
} // namespace TVZ::tarvel::ui
