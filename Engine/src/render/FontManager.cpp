/*
 * Builds font records from XML and keeps them by name. LoadFonts walks a list document and passes
 * each "font" entry to LoadFont, which fetches that font's own description and has ReadDescription
 * fill metrics, glyph table and kerning pairs. The glyphs are read in file order, then sorted by
 * code and renumbered. Each document is borrowed from the resource cache and released once its
 * values are copied. A font whose description cannot be had is still stored, with its texture path
 * and default metrics.
 */
#include "render/FontManager.h"

#include "core/Console.h"
#include "core/NumberText.h"
#include "core/ResourceManager.h"
#include "core/XMLResource.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace TVZ
{
namespace
{
// Glyph codes are 16-bit, so no font has more distinct glyphs than this.
constexpr long long MAX_CHARS = 65536;

// Decimal, or hexadecimal after "0x"; 0 when nothing reads. Values beyond int are clamped.
long long IntegerOf(const pugi::xml_attribute& attribute)
{
    const char* text = attribute.value();
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
        ++text;
    const char* digits = text;
    bool negative = false;
    // The sign is stepped over only to look for "0x" behind it: "-0x10" reads 16 and returns -16.
    // Decimal text goes to ParseIntText from the sign onwards.
    if (*digits == '-' || *digits == '+')
        negative = *digits++ == '-';
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    {
        // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise make a good value look too large.
        errno = 0;
        const unsigned long long value = std::strtoull(digits + 2, nullptr, 16);
        const long long clamped = (errno == ERANGE || value > 0x7FFFFFFFull) ? 0x7FFFFFFFll : static_cast<long long>(value);
        return negative ? -clamped : clamped;
    }
    return ParseIntText(text);
}

float NumberOf(const pugi::xml_attribute& attribute)
{
    return ParseFloatText(attribute.value());
}

// Position counts from zero and covers elements only: the && keeps seen from advancing on comments
// or text. Too few elements, or an empty parent, give an empty handle.
pugi::xml_node ElementAt(const pugi::xml_node& parent, int position)
{
    int seen = 0;
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element && seen++ == position)
            return node;
    return pugi::xml_node();
}

int TruncateToInt(float value)
{
    if (!std::isfinite(value))
        return 0;
    // 2147483520 is the largest float below 2^31. INT_MAX itself would round up to 2^31 as a
    // float, and converting that to int is undefined.
    return static_cast<int>(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

// Fills a font record from its description; false when the description cannot give glyphs.
void ReadDescription(const pugi::xml_document& document, const std::string& path, SFontInfo& font)
{
    // The metrics come from the root's second element whatever its name, so the order of the
    // root's children matters; "chars" is found by name. Missing nodes are empty handles that can
    // still be queried.
    const pugi::xml_node root = ElementAt(document, 0);
    const pugi::xml_node common = ElementAt(root, 1);
    const pugi::xml_node chars = document.child("font").child("chars");
    const float scaleW = NumberOf(common.attribute("scaleW"));
    const float scaleH = NumberOf(common.attribute("scaleH"));
    long long count = IntegerOf(chars.attribute("count"));
    font.lineHeight = TruncateToInt(NumberOf(common.attribute("lineHeight")));
    font.letterSpacing = NumberOf(common.attribute("letter_spacing"));
    font.halfSize = static_cast<float>(IntegerOf(document.child("font").child("info").attribute("size"))) * 0.5f;
    // Stands unless a glyph with code 32 is read below, whose advance then replaces it.
    font.spaceSize = 8;

    // The elements really there, used for the messages and in place of a stated count that is out
    // of range: a count of -1 with 95 "char" elements becomes 95.
    long long present = 0;
    for (pugi::xml_node c = chars.child("char"); c; c = c.next_sibling("char"))
        ++present;
    if (count < 0 || count > MAX_CHARS)
    {
        PrintError("Font %s: chars count %lld is out of range; %lld glyphs are read", path.c_str(), count, present);
        count = std::min(present, MAX_CHARS);
    }
    // Both sizes divide the glyph coordinates below, so without usable ones the table is left
    // empty. Line height, spacing and kernings are kept.
    if (!(std::isfinite(scaleW) && std::isfinite(scaleH) && scaleW > 0.0f && scaleH > 0.0f))
    {
        if (present > 0)
            PrintError("Font %s has no texture size (scaleW, scaleH); it has no glyphs", path.c_str());
        count = 0;
    }
    font.charsCount = static_cast<int>(count);
    font.glyphs.assign(static_cast<size_t>(count), SGlyphInfo());

    int filled = 0;
    // The table's size bounds the writes: a stated count of 2 with three "char" elements reads the
    // first two.
    for (pugi::xml_node c = chars.child("char"); c && filled < font.charsCount; c = c.next_sibling("char"))
    {
        const long long code = IntegerOf(c.attribute("id"));
        // Codes are stored in 16 bits, where 65536 would wrap to 0. A skipped element does not
        // advance filled, so the next one takes its slot.
        if (code < 0 || code > 0xFFFF)
        {
            PrintError("Font %s: character code %lld has no glyph", path.c_str(), code);
            continue;
        }
        SGlyphInfo& glyph = font.glyphs[filled];
        const float x = NumberOf(c.attribute("x"));
        const float y = NumberOf(c.attribute("y"));
        glyph.width = NumberOf(c.attribute("width"));
        glyph.height = NumberOf(c.attribute("height"));
        glyph.code = static_cast<uint16_t>(code);
        glyph.xOffset = static_cast<int32_t>(IntegerOf(c.attribute("xoffset")));
        glyph.yOffset = static_cast<int32_t>(IntegerOf(c.attribute("yoffset")));
        glyph.xAdvance = static_cast<int32_t>(IntegerOf(c.attribute("xadvance")));
        // Pixels become fractions of the texture: x = 64 and width = 16 with scaleW = 256 give
        // leftU = 0.25 and rightU = 0.3125.
        glyph.leftU = x / scaleW;
        glyph.topV = y / scaleH;
        glyph.rightU = (x + glyph.width) / scaleW;
        glyph.bottomV = (y + glyph.height) / scaleH;
        glyph.index = filled;
        if (code == 32)
            font.spaceSize = glyph.xAdvance;
        ++filled;
        ++font.glyphCount;
    }
    // Stable, so glyphs that share a code stay in file order. Sorting moves the records, which is
    // why index is written again afterwards to match each position.
    std::stable_sort(font.glyphs.begin(), font.glyphs.end(),
                     [](const SGlyphInfo& a, const SGlyphInfo& b) { return a.code < b.code; });
    for (size_t i = 0; i < font.glyphs.size(); ++i)
        font.glyphs[i].index = static_cast<int32_t>(i);

    const pugi::xml_node kernings = document.child("font").child("kernings");
    // The stated count is only recorded; the loop below reads every "kerning" element regardless.
    // A pair with first 65, second 86 and amount -2 adds (86, -2) to the list under 65, and
    // repeated pairs are all kept.
    font.kerningsCount = static_cast<int>(std::clamp(IntegerOf(kernings.attribute("count")), -0x7FFFFFFFll, 0x7FFFFFFFll));
    for (pugi::xml_node k = kernings.child("kerning"); k; k = k.next_sibling("kerning"))
        font.kernings[static_cast<int>(IntegerOf(k.attribute("first")))].emplace_back(
            static_cast<int>(IntegerOf(k.attribute("second"))), static_cast<int>(IntegerOf(k.attribute("amount"))));
}
} // namespace

void CFontManager::LoadFonts(const std::string& path)
{
    CResourceManager* cache = CResourceManager::GetDefault();
    if (cache == nullptr)
    {
        PrintError("No resource cache to read the fonts of %s", path.c_str());
        return;
    }
    LoadFonts(path, *cache);
}

void CFontManager::LoadFonts(const std::string& path, CResourceManager& cache)
{
    CXMLResource* list = cache.GetXMLResource(path);
    if (list == nullptr)
        return;
    if (const pugi::xml_document* document = list->GetDocument())
        for (const pugi::xml_node& entry : ElementAt(*document, 0).children("font"))
            LoadFont(entry, cache);
    // The list must be held until here because each entry passed to LoadFont is a handle into its
    // document.
    cache.ReleaseResource(list);
}

void CFontManager::LoadFont(const pugi::xml_node& entry)
{
    if (CResourceManager* cache = CResourceManager::GetDefault())
        LoadFont(entry, *cache);
}

void CFontManager::LoadFont(const pugi::xml_node& entry, CResourceManager& cache)
{
    const std::string path = entry.attribute("descPath").value();
    CXMLResource* description = cache.GetXMLResource(path);
    SFontInfo font;
    if (description != nullptr && description->GetDocument() != nullptr)
        ReadDescription(*description->GetDocument(), path, font);
    font.texturePath = entry.attribute("texturePath").value();
    // A later entry with the same name replaces the whole record, even when its own description
    // failed to load.
    m_Fonts[entry.attribute("name").value()] = std::move(font);
    if (description != nullptr)
        cache.ReleaseResource(description);
}

// The pointer refers to the stored record, so loading a font of that name again changes what it
// shows. An unknown name adds nothing.
const SFontInfo* CFontManager::FindFont(const std::string& name) const
{
    const auto found = m_Fonts.find(name);
    return found == m_Fonts.end() ? nullptr : &found->second;
}
} // namespace TVZ
