/*
 * Splits, replaces and formats text, cuts paths at their last dot, and converts between UTF-8 and
 * wide strings. The narrow and wide replace functions share one template, and WideToUtf8 encodes
 * through AppendUtf8. The functions keep no state between calls.
 */
#include "core/StringUtils.h"

#include <locale>
#include <sstream>

namespace
{
template <class Str>
Str ReplaceImpl(Str source, const Str& search, const Str& replacement, bool all)
{
    typename Str::size_type pos = 0;
    while (true)
    {
        pos = source.find(search, pos);
        if (pos == Str::npos)
            break;
        source.replace(pos, search.size(), replacement);
        if (!all)
            break;
        // Stepping past the inserted text keeps a replacement that contains the search text from
        // matching itself: "a" to "aa" turns "aa" into "aaaa" and ends.
        pos += replacement.size();
        if (search.empty())
        {
            // An empty search text matches everywhere; step on so the loop ends.
            if (pos >= source.size())
                break;
            // With an empty search and "-" as the replacement, "ab" becomes "-a-b-".
            ++pos;
        }
    }
    return source;
}

// Expects a code point up to 0x10FFFF that is no surrogate; WideToUtf8 sees to that before
// calling.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        // U+00E9 is written as 0xC3 0xA9: the upper bits go in the lead byte, the low six in the
        // next.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace

namespace TVZ
{
std::vector<std::string> SplitString(const std::string& text, char delimiter)
{
    std::vector<std::string> result;
    std::string piece;
    for (char c : text)
    {
        if (c == delimiter)
        {
            // "a,,b," split at the comma gives "a" and "b" only.
            if (!piece.empty())
                result.push_back(piece);
            piece.clear();
        }
        else
            piece += c;
    }
    if (!piece.empty())
        result.push_back(piece);
    return result;
}

std::string ReplaceString(std::string source, const std::string& search, const std::string& replacement, bool all)
{
    return ReplaceImpl(std::move(source), search, replacement, all);
}

std::wstring FloatToWString(float value)
{
    std::wostringstream out;
    // The classic locale keeps the decimal point and omits digit grouping, whatever the global
    // locale is.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

int ParseHotSpot(const std::string& name)
{
    static const char* const kNames[] = {"HS_UL", "HS_MU", "HS_UR", "HS_ML", "HS_MID",
                                         "HS_MR", "HS_DL", "HS_MD", "HS_DR"};
    // The index is returned as the enum value, so the order of kNames must match HotSpotType from
    // 0 to 8.
    for (int i = 0; i < 9; ++i)
        if (name == kNames[i])
            return i;
    return HS_MID;
}

std::string GetExtension(const std::string& path)
{
    auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

std::string RemoveExtension(const std::string& path)
{
    // A dot in a folder name counts as well: "maps.v1/level" is cut to "maps".
    auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

std::wstring Utf8ToWide(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    size_t i = 0;
    while (i < n)
    {
        unsigned char b = s[i];
        int extra = 0;
        char32_t c = 0;
        // The lead byte's high bits tell how many continuation bytes follow, and its remaining
        // bits start the code point.
        if (b < 0x80) { c = b; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; }
        else { out += L'\uFFFD'; ++i; continue; }
        int k = 1;
        for (; k <= extra; ++k)
        {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80)
                break;
            // Each continuation byte adds six bits: 0xC3 0xA9 starts with 3 and ends as 0xE9.
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        if (k <= extra)
        {
            // A cut-off sequence counts as one bad character.
            out += L'\uFFFD';
            // Skips the lead byte and the continuation bytes that were good; the byte that broke
            // the sequence is read again as a new start. 0xE2 0x82 0x41 gives U+FFFD and then "A".
            i += k;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += extra + 1;
    }
    return out;
}

std::string WideToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text)
    {
        auto c = static_cast<char32_t>(w);
        // Surrogates and values above 0x10FFFF have no valid UTF-8 form, so U+FFFD takes their
        // place.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        AppendUtf8(out, c);
    }
    return out;
}
} // namespace TVZ

std::wstring ReplaceInWString(std::wstring source, const std::wstring& search, const std::wstring& replacement, bool all)
{
    return ReplaceImpl(std::move(source), search, replacement, all);
}

std::string IntToString(int value)
{
    return std::to_string(value);
}

std::wstring IntToWString(int value)
{
    return std::to_wstring(value);
}

std::wstring UIntToWString(unsigned value)
{
    return std::to_wstring(value);
}
