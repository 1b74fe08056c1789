/*
 * Converts colours between packed values, text and four byte channels. ParseColor chooses by the
 * first character: '#' leads to ParseHexColor, which reads digit pairs, and other text is split at
 * spaces into four numbers, alpha first.
 */
#include "core/Color.h"

#include "core/Console.h"
#include "core/NumberText.h"
#include "core/StringUtils.h"

namespace TVZ
{
namespace
{
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The pair at pos read as hexadecimal digits; the fallback when it holds none.
unsigned HexPair(const std::string& text, size_t pos, unsigned fallback)
{
    unsigned value = 0;
    int digits = 0;
    // Stops at the first non-digit, so "Fz" gives 15, not 240, while "zF" yields no digit and
    // takes the fallback.
    for (size_t i = pos; i < pos + 2 && i < text.size(); ++i)
    {
        int d = HexDigit(text[i]);
        if (d < 0)
            break;
        value = value * 16 + static_cast<unsigned>(d);
        ++digits;
    }
    // The count decides, because "00" is a valid pair with value 0.
    return digits > 0 ? value : fallback;
}
} // namespace

Color Color::FromPacked(uint32_t packed)
{
    return Color(packed >> 24, (packed >> 16) & 0xFF, (packed >> 8) & 0xFF, packed & 0xFF);
}

void Color::SetColor(unsigned a, unsigned r, unsigned g, unsigned b)
{
    SetA(a);
    SetR(r);
    SetG(g);
    SetB(b);
}

uint32_t Color::GetPackedColor() const
{
    // Widened before shifting: a uint8_t promotes to signed int, which cannot hold 255 shifted by
    // 24.
    return (static_cast<uint32_t>(m_A) << 24) | (static_cast<uint32_t>(m_R) << 16) |
           (static_cast<uint32_t>(m_G) << 8) | static_cast<uint32_t>(m_B);
}

Color ParseHexColor(const std::string& text)
{
    // Alpha comes first even in short text: "FF8000" gives alpha 255, red 128, green 0 and, with
    // no pair left, blue 255.
    Color color;
    color.SetA(HexPair(text, 0, 0xFF));
    color.SetR(HexPair(text, 2, 0xFF));
    color.SetG(HexPair(text, 4, 0xFF));
    color.SetB(HexPair(text, 6, 0xFF));
    return color;
}

void ParseColor(Color& color, const std::string& text)
{
    if (!text.empty() && text[0] == '#')
    {
        color = ParseHexColor(text.substr(1));
        return;
    }
    std::vector<std::string> pieces = SplitString(text, ' ');
    if (pieces.size() != 4)
    {
        PrintNote("Error: color must contain 4 elements! - %s", text.c_str());
        return;
    }
    // The setters keep the low byte, so 300 is stored as 44.
    color.SetColor(static_cast<unsigned>(ParseIntText(pieces[0].c_str())),
                   static_cast<unsigned>(ParseIntText(pieces[1].c_str())),
                   static_cast<unsigned>(ParseIntText(pieces[2].c_str())),
                   static_cast<unsigned>(ParseIntText(pieces[3].c_str())));
}
} // namespace TVZ
