/*
 * Lays out a string as glyph sprites of a bitmap font inside one container child and sizes the
 * widget to the text. SetFontAndText takes over the font's measures and texture and calls SetText,
 * which strips colour tags, classifies the characters, cuts lines and places a sprite for each
 * visible glyph, reusing those of earlier layouts. m_Text, m_GlyphOfChar and m_ColorRuns share one
 * character index, so these steps must run in that order. The hot spot decides the alignment, so
 * changing it lays the text out again. Init comes first, as there is no layout without the
 * container.
 */
#include "ui/TextWidget.h"

#include "core/Console.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "core/TextureResource.h"
#include "render/FontInfo.h"
#include "ui/GlyphSprite.h"
#include "ui/LayoutLoader.h"
#include "ui/WidgetRegistry.h"
#include "ui/WidgetServices.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace TVZ::tarvel::ui
{
namespace
{
// Stands for the character before the first one of a line, so that GetKerning finds no pair for it
// in a font that lists none under this code.
constexpr uint32_t kNoPrevious = 0xFFFF;

// HS_CUSTOM counts as left here and as top below, so it is laid out like HS_UL. Whatever is
// neither left nor centre is aligned right.
bool AlignsLeft(int hotSpot)
{
    return hotSpot == HS_UL || hotSpot == HS_ML || hotSpot == HS_DL || hotSpot == HS_CUSTOM;
}

bool AlignsCentre(int hotSpot)
{
    return hotSpot == HS_MU || hotSpot == HS_MID || hotSpot == HS_MD;
}

bool AlignsTop(int hotSpot)
{
    return hotSpot == HS_UL || hotSpot == HS_MU || hotSpot == HS_UR || hotSpot == HS_CUSTOM;
}

// Drops the fraction toward zero, 2.7 to 2 and -2.7 to -2. Infinity and NaN become 0 so that they
// cannot spread through the layout.
float Truncate(float value)
{
    return std::isfinite(value) ? std::trunc(value) : 0.0f;
}

// Truncated toward zero into a range that every layout number fits in.
int ToInt(float value)
{
    // Converting a float that does not fit in an int is undefined, so the value is limited before
    // the cast.
    constexpr float kLimit = 1.0e6f;
    return static_cast<int>(std::clamp(Truncate(value), -kLimit, kLimit));
}
} // namespace

CTextWidget::~CTextWidget()
{
    ReleaseFontTexture();
}

void CTextWidget::Init()
{
    // These measures hold until SetFontAndText replaces them with the font's own; m_MaxWidth is
    // not part of the font and survives a font change.
    m_LetterSpacing = 0.0f;
    m_HalfSize = 10;
    m_SpaceSize = 8;
    m_LineHeight = 22;
    // Remembered so that OnHotSpotChanged can tell a real change from a repeated call.
    m_LaidOutHotSpot = GetHotSpot();
    m_MaxWidth = 0.0f;
    CBaseWidget* container = Create<CBaseWidget>();
    container->SetCascadeColorChange(true);
    container->SetGeometryLocked(true);
    // Owned from here on, but made a child only by the first SetFontAndText.
    m_Container.Reset(container);
}

void CTextWidget::ReleaseFontTexture()
{
    // The texture goes back to the cache it came from, even if the service returns another one by
    // now. Clearing both pointers makes a second call do nothing.
    if (m_FontTexture && m_FontTextureCache)
        m_FontTextureCache->ReleaseResource(m_FontTexture);
    m_FontTexture = nullptr;
    m_FontTextureCache = nullptr;
}

void CTextWidget::SetFontAndText(const std::string& fontName, const std::wstring& text)
{
    // The other overload leaves m_FontName alone, so a font given by pointer does not change the
    // stored name.
    m_FontName = fontName;
    SetFontAndText(CWidgetServices::GetFont(fontName), text);
}

void CTextWidget::SetFontAndText(const TVZ::SFontInfo* font, const std::wstring& text)
{
    CBaseWidget* container = m_Container.Get();
    // Attaches the container the first time; later calls find it in place and must not add it
    // twice.
    if (container && container->GetParent() != this)
        AddChild(container);

    static const TVZ::SFontInfo kEmptyFont;
    // A null font is replaced by an empty one, so SetText takes its no-glyphs path and hides the
    // old text.
    const TVZ::SFontInfo& f = font ? *font : kEmptyFont;
    m_HasFont = font != nullptr;
    m_Glyphs = f.glyphs;
    m_GlyphCount = f.glyphCount;
    m_Kernings = f.kernings;
    // These overwrite any spacing, space size and line height set earlier, so custom values have
    // to be set after the font.
    m_LetterSpacing = f.letterSpacing;
    m_HalfSize = ToInt(f.halfSize);
    m_SpaceSize = f.spaceSize;
    m_LineHeight = f.lineHeight;
    m_FontTexturePath = f.texturePath;

    ReleaseFontTexture();
    TVZ::CResourceManager* cache = CWidgetServices::GetResources();
    if (cache && !m_FontTexturePath.empty())
    {
        m_FontTexture = cache->GetTextureResource(m_FontTexturePath);
        // The cache is remembered just when it gave a texture, which keeps every release paired
        // with a successful request.
        m_FontTextureCache = m_FontTexture ? cache : nullptr;
    }
    // Sprites of the last font show its pictures: set each up again.
    for (CGlyphSprite* sprite : CollectPool())
        sprite->SetGlyphCode(CGlyphSprite::kNoGlyph);
    m_SourceText = text;
    SetText(text);
}

// Gathers the live glyph sprites, those shown and those hidden for reuse. The order matters:
// settled children come first and pending ones after them, so that index i stays the i-th glyph.
std::vector<CGlyphSprite*> CTextWidget::CollectPool() const
{
    std::vector<CGlyphSprite*> pool;
    CBaseWidget* container = m_Container.Get();
    if (!container)
        return pool;
    auto take = [&pool](CBaseWidget* child) {
        if (child->IsDestroyed())
            return;
        if (auto* sprite = dynamic_cast<CGlyphSprite*>(child))
            pool.push_back(sprite);
    };
    for (CBaseWidget* child : container->GetChildren())
        take(child);
    // Sprites added while the container has not taken them in yet wait here; without them a second
    // SetText would create them all again.
    for (CBaseWidget* child : container->GetPendingAdds())
        take(child);
    return pool;
}

// Counts visible glyphs, not characters: in "a b" index 1 is the b, as a space has no sprite.
// Hidden spare sprites lie beyond m_UsedGlyphs and are not handed out.
CGlyphSprite* CTextWidget::GetGlyphSprite(int index) const
{
    if (index < 0 || index >= m_UsedGlyphs)
        return nullptr;
    std::vector<CGlyphSprite*> pool = CollectPool();
    return static_cast<size_t>(index) < pool.size() ? pool[static_cast<size_t>(index)] : nullptr;
}

void CTextWidget::SetText(const std::wstring& text)
{
    // The text is kept with its tags, because OnHotSpotChanged has to parse it again.
    m_MarkupText = text;
    CBaseWidget* container = m_Container.Get();
    if (m_Glyphs.empty() || m_GlyphCount <= 0 || !container)
    {
        // A font without glyphs shows nothing, also not the last text.
        for (CGlyphSprite* sprite : CollectPool())
            sprite->SetVisible(false);
        m_UsedGlyphs = 0;
        return;
    }

    // The top and custom cases of PlaceContainer set no position, so one left from an earlier
    // layout has to be cleared here.
    container->SetPosition(TVZ::Vector());
    m_UsedGlyphs = 0;
    // Collected once per layout; BuildGlyphs takes sprites from the front and appends new ones.
    m_Pool = CollectPool();
    // Malformed markup is reported, but the text is still shown with the faulty tags as plain
    // characters.
    if (!ParseColorTags(text, m_Text, m_ColorRuns))
        TVZ::PrintError("Malformed colour markup in the text - %s", TVZ::WideToUtf8(text).c_str());
    const std::string language = CWidgetServices::GetLanguage();
    // Japanese and Chinese are written without spaces between words, so a line may break at any
    // character.
    m_WrapAny = language == "jp" || language == "zh";
    MarkCharacters();
    CutLines();

    const int hotSpot = GetHotSpot();
    float top = 0.0f;
    float total = 0.0f;
    float widest = 0.0f;
    for (size_t k = 0; k < m_Lines.size(); ++k)
    {
        const SLine& line = m_Lines[k];
        const float w = MeasureText(line.start, line.end);
        float x0 = 0.0f;
        // Lines are shifted left from x = 0: a width of 101 gives -50 when centred and -101 when
        // aligned right.
        if (AlignsCentre(hotSpot))
            x0 = -Truncate(w / 2);
        else if (!AlignsLeft(hotSpot))
            x0 = -Truncate(w);
        const float y0 = AlignsTop(hotSpot) ? top : top - static_cast<float>(m_HalfSize);
        BuildGlyphs(x0, y0, line.start, line.end);
        widest = std::max(widest, Truncate(w));
        // The line height is added between lines, not after the last: 3 lines of 22 give total =
        // 44.
        if (k + 1 < m_Lines.size())
        {
            top += static_cast<float>(m_LineHeight);
            total += static_cast<float>(m_LineHeight);
        }
    }
    // With a half size of 10 and a total of 44, H is 54 and the widget becomes 64 high.
    const float H = static_cast<float>(m_HalfSize) + total;
    PlaceContainer(H, widest);
    SetSize(TVZ::Vector(widest, static_cast<float>(m_HalfSize) + H));

    // Sprites left from a longer text are hidden, not destroyed, so that the next layout can use
    // them.
    for (size_t i = static_cast<size_t>(m_UsedGlyphs); i < m_Pool.size(); ++i)
        m_Pool[i]->SetVisible(false);
    m_Pool.clear();
}

// Moves the whole block of lines to suit the hot spot; the alignment of the lines among themselves
// is already in the glyph positions.
void CTextWidget::PlaceContainer(float H, float widest)
{
    CBaseWidget* container = m_Container.Get();
    const int hotSpot = GetHotSpot();
    switch (hotSpot)
    {
    case HS_UL:
    case HS_MU:
    case HS_UR:
        container->SetAnchor(hotSpot);
        container->UpdatePlacement();
        break;
    case HS_ML:
    case HS_MID:
    case HS_MR:
        container->SetAnchor(hotSpot);
        // Half of H upward centres the lines vertically: H = 54 gives y = -27.
        container->SetPosition(TVZ::Vector(0.0f, -H / 2));
        break;
    case HS_DL:
    case HS_MD:
    case HS_DR:
    {
        // Measured from the centre, whatever anchor an earlier layout left.
        container->SetAnchor(HS_MID);
        // Left-aligned lines start at x = 0 and right-aligned ones end there, so half the widest
        // line takes the block from the centre to its edge: 100 wide gives -50 or 50.
        const float x = hotSpot == HS_DL ? -widest / 2 : hotSpot == HS_DR ? widest / 2 : 0.0f;
        container->SetPosition(TVZ::Vector(x, -H / 2));
        break;
    }
    default:
        container->SetAnchor(HS_UL);
        container->UpdatePlacement();
        break;
    }
}

// Splits the markup into plain text and a colour for each coloured character, keyed by its index
// in plain. For "ab" inside a tag followed by "c", plain is "abc" and runs holds 0 and 1. Both
// results are usable even when false is returned.
bool CTextWidget::ParseColorTags(const std::wstring& text, std::wstring& plain, std::map<size_t, TVZ::Color>& runs)
{
    static const std::wstring kOpen = L"<color:";
    static const std::wstring kClose = L"</color>";
    constexpr size_t kOpenLength = 16; // "<color:" + eight digits + ">"
    plain.clear();
    runs.clear();
    bool wellFormed = true;
    // A stack, so that nested tags work: the innermost colour applies, and closing it brings back
    // the one around it.
    std::vector<TVZ::Color> open;
    size_t i = 0;
    while (i < text.size())
    {
        if (text.compare(i, kOpen.size(), kOpen) == 0)
        {
            // The length is tested first, so that the index of the closing bracket stays inside
            // the text. The digits themselves are not checked here.
            if (i + kOpenLength <= text.size() && text[i + kOpenLength - 1] == L'>')
            {
                open.push_back(CBaseWidget::ParseWideHexColor(text.substr(i + kOpen.size(), 8)));
                i += kOpenLength;
                continue;
            }
            wellFormed = false; // too short, or not closed by ">": kept as text
        }
        else if (text.compare(i, kClose.size(), kClose) == 0)
        {
            if (!open.empty())
            {
                open.pop_back();
                i += kClose.size();
                continue;
            }
            wellFormed = false; // a closing tag without an opening one: kept as text
        }
        // The key is the length of plain before the character is added, which is the index it is
        // about to get.
        if (!open.empty())
            runs[plain.size()] = open.back();
        plain.push_back(text[i]);
        ++i;
    }
    // An opening tag without its closing one colours the rest of the text.
    return wellFormed && open.empty();
}

// The binary search needs m_Glyphs sorted by code in rising order.
const TVZ::SGlyphInfo* CTextWidget::FindGlyph(uint32_t code) const
{
    // Without this test the cast to 16 bits would wrap: 0x10041 would find the glyph of 0x41, the
    // letter A.
    if (code > 0xFFFF)
        return nullptr;
    const uint16_t key = static_cast<uint16_t>(code);
    auto it = std::lower_bound(m_Glyphs.begin(), m_Glyphs.end(), key,
                               [](const TVZ::SGlyphInfo& glyph, uint16_t value) { return glyph.code < value; });
    if (it == m_Glyphs.end() || it->code != key)
        return nullptr;
    return &*it;
}

// The order of the two characters counts: a pair stored for A then V says nothing about V then A.
// An unknown pair gives 0.
int CTextWidget::GetKerning(uint32_t first, uint32_t second) const
{
    auto it = m_Kernings.find(static_cast<int>(first));
    if (it == m_Kernings.end())
        return 0;
    for (const auto& pair : it->second)
        if (pair.first == static_cast<int>(second))
            return pair.second;
    return 0;
}

void CTextWidget::MarkCharacters()
{
    // A character the font lacks keeps this value and so takes no room and gets no sprite.
    m_GlyphOfChar.assign(m_Text.size(), kNoGlyph);
    bool hidden = false;
    for (size_t i = 0; i < m_Text.size(); ++i)
    {
        const wchar_t c = m_Text[i];
        // A caret opens or closes a hidden zone and is never shown itself: "a^b^c" shows a and c.
        // This is tested before spaces and line feeds, so a line feed in a hidden zone breaks no
        // line. A zone left open hides the rest.
        if (c == L'^')
        {
            hidden = !hidden;
            m_GlyphOfChar[i] = kHidden;
        }
        else if (hidden)
            m_GlyphOfChar[i] = kHidden;
        else if (c == 32)
            m_GlyphOfChar[i] = kSpace;
        else if (c == 10)
            m_GlyphOfChar[i] = kLineBreak;
        else if (const TVZ::SGlyphInfo* glyph = FindGlyph(static_cast<uint32_t>(c)))
            m_GlyphOfChar[i] = static_cast<int>(glyph - m_Glyphs.data());
    }
}

// Adds one character to the running width used for cutting lines. It ignores kerning and truncates
// at each glyph, so it can differ a little from MeasureText: x = 10, offset 1, advance 7 and
// spacing 0.5 give 18.
float CTextWidget::AddWidth(float x, size_t index) const
{
    const int g = m_GlyphOfChar[index];
    if (g == kSpace)
        return x + static_cast<float>(m_SpaceSize);
    if (g < 0 || static_cast<size_t>(g) >= m_Glyphs.size())
        return x; // hidden, line break, no glyph
    const TVZ::SGlyphInfo& glyph = m_Glyphs[static_cast<size_t>(g)];
    return Truncate(x + static_cast<float>(glyph.xOffset) + static_cast<float>(glyph.xAdvance) + m_LetterSpacing);
}

void CTextWidget::CutLines()
{
    m_Lines.clear();
    const size_t n = m_Text.size();
    size_t start = 0;
    float x = 0.0f;
    // end is exclusive and next is where the following line starts, so a character between the
    // two, such as the line feed, is dropped.
    auto endLine = [&](size_t end, size_t next) {
        m_Lines.push_back(SLine{start, end});
        start = next;
        x = 0.0f;
    };

    if (m_MaxWidth > 0.0f && !m_WrapAny)
    {
        // start is passed by reference and comes back as the beginning of the last line, which is
        // added at the end of this function.
        CutLinesNormal(start);
    }
    else
    {
        // Every character moves the layout on, so a character wider than the line ends too.
        size_t i = 0;
        while (i < n)
        {
            if (m_GlyphOfChar[i] == kLineBreak)
            {
                endLine(i, i + 1);
                i = start;
                continue;
            }
            if (m_MaxWidth > 0.0f)
            {
                x = AddWidth(x, i);
                // With characters 10 wide and a limit of 25, the third reaches 30 and moves to the
                // next line. The second condition keeps a character that is too wide alone on its
                // line; without it, empty lines would be added forever.
                if (x >= m_MaxWidth && i > start)
                {
                    endLine(i, i); // the character begins the next line and is measured again
                    continue;
                }
            }
            ++i;
        }
    }
    // The rest is always added, even when empty, so there is at least one line, and a text ending
    // in a line feed has an empty last one.
    m_Lines.push_back(SLine{start, n});
}

// Wraps at spaces. After a break the scan goes back to the new start, since the widths of the
// characters already passed now count toward the next line.
void CTextWidget::CutLinesNormal(size_t& start)
{
    const size_t n = m_Text.size();
    const size_t kNone = static_cast<size_t>(-1);
    float x = 0.0f;
    size_t lastSpace = kNone;  // of the current line
    // The place where the width last proved too large. Reaching it again means that the piece was
    // already measured from a new start.
    size_t remembered = kNone; // for the whole text
    auto endLine = [&](size_t end, size_t next) {
        m_Lines.push_back(SLine{start, end});
        start = next;
        x = 0.0f;
        lastSpace = kNone;
    };

    size_t i = 0;
    while (i < n)
    {
        const int g = m_GlyphOfChar[i];
        const bool lineBreak = g == kLineBreak;
        if (!lineBreak)
            x = AddWidth(x, i);
        // The width is tested at word ends alone, so a word is never split. With letters 10 wide,
        // spaces 8 and a limit of 50, "aa bb cc" reaches 56 at the second space and breaks at the
        // first, leaving "bb cc" at 48.
        const bool tested = g == kSpace || lineBreak || i + 1 == n;
        if (tested && x >= m_MaxWidth)
        {
            if (i == remembered)
            {
                // The characters since the last break are too wide on their own.
                remembered = i + 1;
            }
            else
            {
                remembered = i;
                if (lastSpace != kNone)
                {
                    // Break at the last space; what follows it is measured again.
                    endLine(lastSpace, lastSpace + 1);
                    i = start;
                    continue;
                }
                // With no space to go back to, an overlong word gets a line of its own. At the
                // last character there is nothing to break before, so the rest stays together.
                if (i + 1 != n)
                {
                    // Break before the tested space or line feed, which is dropped.
                    endLine(i, i + 1);
                    i = start;
                    continue;
                }
            }
        }
        if (lineBreak)
        {
            // Reached when the line feed has not already ended the line above as the tested
            // character.
            endLine(i, i + 1);
            i = start;
            continue;
        }
        if (g == kSpace)
            lastSpace = i;
        ++i;
    }
}

float CTextWidget::MeasureText(size_t from, size_t to) const
{
    // An empty range has no width. The upper bound also guards against ranges that do not belong
    // to the present text.
    if (from >= to || to > m_GlyphOfChar.size())
        return 0.0f;
    float widest = 0.0f;
    float line = 0.0f;
    bool hasPrevious = false;
    uint32_t previous = 0;
    for (size_t i = from; i < to; ++i)
    {
        const int g = m_GlyphOfChar[i];
        if (g == kLineBreak)
        {
            widest = std::max(widest, line);
            line = 0.0f;
            continue;
        }
        if (g == kSpace)
        {
            line += static_cast<float>(m_SpaceSize);
            continue;
        }
        if (g < 0 || static_cast<size_t>(g) >= m_Glyphs.size())
            continue; // hidden zones and missing glyphs take no room
        const TVZ::SGlyphInfo& glyph = m_Glyphs[static_cast<size_t>(g)];
        const uint32_t code = static_cast<uint32_t>(m_Text[i]);
        line += static_cast<float>(glyph.xOffset) + static_cast<float>(glyph.xAdvance) + m_LetterSpacing;
        // previous is not cleared by a space, so kerning applies between the letters on both sides
        // of it, as in BuildGlyphs.
        if (hasPrevious)
            line += static_cast<float>(GetKerning(previous, code));
        previous = code;
        hasPrevious = true;
    }
    return std::max(widest, line);
}

// Places the glyphs of one line from (x0, y0). m_UsedGlyphs runs on from line to line, so the
// lines of one layout share the pool.
void CTextWidget::BuildGlyphs(float x0, float y0, size_t from, size_t to)
{
    CBaseWidget* container = m_Container.Get();
    float x = x0;
    uint32_t previous = kNoPrevious;
    for (size_t i = from; i < to && i < m_GlyphOfChar.size(); ++i)
    {
        const int g = m_GlyphOfChar[i];
        if (g == kSpace)
        {
            x = x + Truncate(m_LetterSpacing) + static_cast<float>(m_SpaceSize);
            continue;
        }
        if (g < 0 || static_cast<size_t>(g) >= m_Glyphs.size())
            continue;
        const TVZ::SGlyphInfo& glyph = m_Glyphs[static_cast<size_t>(g)];
        const uint32_t code = static_cast<uint32_t>(m_Text[i]);

        CGlyphSprite* sprite = nullptr;
        if (static_cast<size_t>(m_UsedGlyphs) < m_Pool.size())
        {
            sprite = m_Pool[static_cast<size_t>(m_UsedGlyphs)];
            sprite->SetVisible(true);
        }
        else
        {
            sprite = Create<CGlyphSprite>();
            sprite->SetGeometryLocked(true);
            container->AddChild(sprite);
            m_Pool.push_back(sprite);
        }
        ++m_UsedGlyphs;

        auto run = m_ColorRuns.find(i);
        // A tagged glyph must not take the colour passed down from the container. Both calls are
        // needed for untagged glyphs too, as a reused sprite may still carry the colour of an
        // earlier text.
        sprite->SetIgnoreCascadeColor(run != m_ColorRuns.end());
        sprite->SetColor(run != m_ColorRuns.end() ? run->second : TVZ::Color(), true);

        // A sprite that already shows this character keeps its picture and size. This holds within
        // one font, which is why SetFontAndText clears the codes of all sprites.
        if (sprite->GetGlyphCode() != code)
        {
            sprite->SetTextureResource(m_FontTexture);
            sprite->SetUV(glyph.leftU, glyph.topV, glyph.rightU, glyph.bottomV);
            sprite->SetSize(TVZ::Vector(glyph.width, glyph.height));
            sprite->SetHotSpot(HS_UL);
            sprite->SetGlyphCode(code);
            // Tags of glyph sprites stay negative, clear of the tags that layouts give.
            sprite->SetTag(code < 10000 ? static_cast<int>(code) - 10000 : -1);
        }
        const float kerned = x + static_cast<float>(GetKerning(previous, code));
        sprite->SetPosition(TVZ::Vector(kerned, y0 + static_cast<float>(glyph.yOffset)));
        // With x = 20 and a kerning of -2 the sprite stands at 18; an offset of 1 and an advance
        // of 9 then put the next glyph at 28. Truncating keeps glyphs on whole positions when the
        // spacing has a fraction.
        x = Truncate(kerned + static_cast<float>(glyph.xOffset) + static_cast<float>(glyph.xAdvance) +
                     m_LetterSpacing);
        previous = code;
    }
}

void CTextWidget::OnHotSpotChanged()
{
    // Without a real change the layout stands, and all the sprite work of SetText is spared.
    if (GetHotSpot() == m_LaidOutHotSpot)
        return;
    m_LaidOutHotSpot = GetHotSpot();
    SetText(m_MarkupText);
}

void CTextWidget::OnColorChanged()
{
    // Red, green and blue go on through the container; the alpha reaches it by the cascade.
    if (CBaseWidget* container = m_Container.Get())
    {
        const TVZ::Color& color = GetColor();
        // The container gets full alpha because the widget's own already reaches it; setting it
        // here too would apply it twice.
        container->SetColor(TVZ::Color(255, color.GetR(), color.GetG(), color.GetB()), true);
    }
}

void CTextWidget::LoadFromXml(const pugi::xml_node& element)
{
    const std::string textValue = element.attribute("text").value();
    // A leading # marks a text key, so "#play" looks up "play"; other text is taken literally as
    // UTF-8.
    const std::wstring text =
        !textValue.empty() && textValue[0] == '#' ? CWidgetServices::GetText(textValue.substr(1)) : TVZ::Utf8ToWide(textValue);
    // Has to come before the attributes below, because it overwrites spacing, space size and line
    // height with the font's values.
    SetFontAndText(element.attribute("font").value(), text);

    bool relayout = false;
    if (pugi::xml_attribute a = element.attribute("letter_spacing"))
    {
        m_LetterSpacing = CLayoutLoader::ReadLeadingFloat(a.value());
        relayout = true;
    }
    if (pugi::xml_attribute a = element.attribute("space_size"))
    {
        m_SpaceSize = ToInt(CLayoutLoader::ReadLeadingFloat(a.value()));
        relayout = true;
    }
    if (pugi::xml_attribute a = element.attribute("line_height"))
    {
        m_LineHeight = ToInt(CLayoutLoader::ReadLeadingFloat(a.value()));
        relayout = true;
    }
    if (pugi::xml_attribute a = element.attribute("max_width"))
    {
        // A width of zero or less turns wrapping off, and lines then end at line feeds alone.
        m_MaxWidth = CLayoutLoader::ReadLeadingFloat(a.value());
        relayout = true;
    }
    // The first layout used the font's own values, so one more follows, however many attributes
    // were given.
    if (relayout)
        SetText(text);
}
} // namespace TVZ::tarvel::ui

namespace TVZ::tarvel
{
// Returns the widget without a parent; adding it to one is left to the caller.
ui::CTextWidget* CreateTextWidget(const std::wstring& text, const std::string& fontName)
{
    ui::CTextWidget* widget = Create<ui::CTextWidget>();
    widget->SetFontAndText(fontName, text);
    return widget;
}
} // namespace TVZ::tarvel
