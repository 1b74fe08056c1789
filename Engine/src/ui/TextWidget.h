#pragma once

#include "core/Color.h"
#include "render/GlyphInfo.h"
#include "ui/BaseWidget.h"
#include "ui/OwnedChild.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TVZ
{
class CResourceManager;
class CTextureResource;
struct SFontInfo;
} // namespace TVZ

namespace TVZ::tarvel::ui
{
class CGlyphSprite;

// A text in a bitmap font: one image sprite per visible character, in lines aligned by the
// widget's hot spot, wrapped at a maximum width, with "<color:AARRGGBB>...</color>" runs,
// "^...^" hidden zones and "#key" texts from the current language.
class CTextWidget : public CBaseWidget
{
public:
    // Glyph-of-character markers.
    static constexpr int kSpace = 10000001;
    static constexpr int kLineBreak = 10000002;
    static constexpr int kHidden = 10000003;
    static constexpr int kNoGlyph = -1;

    // A line of the last layout: characters [start, end) of the text.
    struct SLine
    {
        size_t start = 0;
        size_t end = 0;
    };

    CTextWidget() = default;
    // Gives the font texture back to the cache.
    ~CTextWidget() override;

    void Init() override;
    // The glyph container takes the widget's colour.
    void OnColorChanged() override;
    // Lays the text out again for a new hot spot.
    void OnHotSpotChanged() override;
    // "font", "text", "letter_spacing", "space_size", "line_height", "max_width".
    void LoadFromXml(const pugi::xml_node& element) override;

    // Takes a font's tables and texture, then lays the text out.
    void SetFontAndText(const TVZ::SFontInfo* font, const std::wstring& text);
    // The font of a name from the font manager (an unknown name is an empty font).
    void SetFontAndText(const std::string& fontName, const std::wstring& text);
    // Replaces the text (with markup) and lays it out again.
    void SetText(const std::wstring& text);
    // Width of the characters [from, to): the widest line when they hold line breaks.
    float MeasureText(size_t from, size_t to) const;
    // The glyph of a character code, or null.
    const TVZ::SGlyphInfo* FindGlyph(uint32_t code) const;
    // The kerning amount of a pair, 0 when there is none.
    int GetKerning(uint32_t first, uint32_t second) const;

    // The text shown, markup removed.
    const std::wstring& GetText() const { return m_Text; }
    // The text as last given, markup included.
    const std::wstring& GetMarkupText() const { return m_MarkupText; }
    // The text last given with a font (a layout's text, placeholders and markup included);
    // SetText leaves it as it is.
    const std::wstring& GetSourceText() const { return m_SourceText; }
    const std::map<size_t, TVZ::Color>& GetColorRuns() const { return m_ColorRuns; }
    const std::vector<int>& GetGlyphOfCharacter() const { return m_GlyphOfChar; }
    const std::vector<SLine>& GetLines() const { return m_Lines; }
    int GetUsedGlyphs() const { return m_UsedGlyphs; }
    // The sprite of a used glyph, in the order laid out (null past the used ones).
    CGlyphSprite* GetGlyphSprite(int index) const;
    CBaseWidget* GetGlyphContainer() const { return m_Container.Get(); }
    bool HasFont() const { return m_HasFont; }
    const std::string& GetFontName() const { return m_FontName; }
    // Whether the last layout wrapped at any character (the languages "jp" and "zh").
    bool WrapsAtAnyCharacter() const { return m_WrapAny; }

    float GetLetterSpacing() const { return m_LetterSpacing; }
    void SetLetterSpacing(float spacing) { m_LetterSpacing = spacing; }
    int GetHalfSize() const { return m_HalfSize; }
    int GetSpaceSize() const { return m_SpaceSize; }
    void SetSpaceSize(int size) { m_SpaceSize = size; }
    int GetLineHeight() const { return m_LineHeight; }
    void SetLineHeight(int height) { m_LineHeight = height; }
    float GetMaxWidth() const { return m_MaxWidth; }
    void SetMaxWidth(float width) { m_MaxWidth = width; }

    // Takes the markup out of a text: the runs map character indices of the result to colours.
    // False when the markup was malformed (what could not be read stays in the text).
    static bool ParseColorTags(const std::wstring& text, std::wstring& plain, std::map<size_t, TVZ::Color>& runs);

private:
    void ReleaseFontTexture();
    void MarkCharacters();
    void CutLines();
    void CutLinesNormal(size_t& start);
    // The running width of a character in the wrapping (truncated after each glyph).
    float AddWidth(float x, size_t index) const;
    void BuildGlyphs(float x0, float y0, size_t from, size_t to);
    void PlaceContainer(float H, float widest);
    std::vector<CGlyphSprite*> CollectPool() const;

    int m_UsedGlyphs = 0;
    std::vector<CGlyphSprite*> m_Pool; // this layout's sprites, valid during SetText
    std::wstring m_Text;
    std::wstring m_MarkupText;
    std::wstring m_SourceText;
    bool m_HasFont = false;
    std::string m_FontName;
    COwnedChild<CBaseWidget> m_Container;
    std::vector<TVZ::SGlyphInfo> m_Glyphs;
    int m_GlyphCount = 0;
    std::map<int, std::vector<std::pair<int, int>>> m_Kernings;
    float m_MaxWidth = 0.0f;
    std::vector<int> m_GlyphOfChar;
    std::string m_FontTexturePath;
    TVZ::CTextureResource* m_FontTexture = nullptr;
    TVZ::CResourceManager* m_FontTextureCache = nullptr;
    float m_LetterSpacing = 0.0f;
    int m_HalfSize = 10;
    int m_SpaceSize = 8;
    int m_LineHeight = 22;
    int m_LaidOutHotSpot = HS_MID;
    std::map<size_t, TVZ::Color> m_ColorRuns;
    std::vector<SLine> m_Lines;
    bool m_WrapAny = false;
};
} // namespace TVZ::tarvel::ui

namespace TVZ::tarvel
{
// A new registered text widget with a font (by name) and a text.
ui::CTextWidget* CreateTextWidget(const std::wstring& text, const std::string& fontName);
} // namespace TVZ::tarvel
