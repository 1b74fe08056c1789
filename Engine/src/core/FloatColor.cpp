/*
 * Converts between byte colours, "a r g b" text and four float channels; values are clamped only
 * when packed, so they may leave 0..255 in between.
 */
#include "core/FloatColor.h"

#include "core/Color.h"
#include "core/Console.h"
#include "core/NumberText.h"
#include "core/StringUtils.h"

#include <cmath>

namespace TVZ
{
namespace
{
// Truncated toward zero and clamped to a byte; not-a-number gives 0.
uint32_t ChannelByte(float value)
{
    // Written as a negated test because every comparison with not-a-number is false; "value <= 0"
    // would let it through to the cast.
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<uint32_t>(value);
}
} // namespace

FloatColor::FloatColor(const Color& color)
    : r(static_cast<float>(color.GetR())), g(static_cast<float>(color.GetG())),
      b(static_cast<float>(color.GetB())), a(static_cast<float>(color.GetA()))
{
}

void FloatColor::SetColor(float a_, float r_, float g_, float b_)
{
    a = a_;
    r = r_;
    g = g_;
    b = b_;
}

void FloatColor::Parse(const std::string& text)
{
    std::vector<std::string> pieces = SplitString(text, ' ');
    if (pieces.size() != 4)
    {
        PrintNote("Error: color must contain 4 elements! - %s", text.c_str());
        return;
    }
    a = static_cast<float>(ParseIntText(pieces[0].c_str()));
    r = static_cast<float>(ParseIntText(pieces[1].c_str()));
    g = static_cast<float>(ParseIntText(pieces[2].c_str()));
    b = static_cast<float>(ParseIntText(pieces[3].c_str()));
}

uint32_t FloatColor::GetPackedColor() const
{
    // Clamping keeps a channel from spilling into its neighbour: a 255, r 128.9, g -5, b 300 give
    // 0xFF8000FF.
    return (ChannelByte(a) << 24) | (ChannelByte(r) << 16) | (ChannelByte(g) << 8) | ChannelByte(b);
}
} // namespace TVZ
