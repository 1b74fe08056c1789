/*
 * Reads numbers through one shared "C" locale and writes them with std::to_chars, which ignores
 * locales.
 */
#include "core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace TVZ
{
namespace
{
locale_t CLocale()
{
    // Made once, on the first call, and kept until the process ends.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

std::string ToChars(double value, int precision)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, precision);
    return std::string(buffer, result.ptr);
}
} // namespace

int ParseIntText(const char* text)
{
    if (!text)
        return 0;
    // Where long is wider than int, 3000000000 arrives here intact and is clamped below.
    long value = strtol_l(text, nullptr, 10, CLocale());
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double ParseDoubleText(const char* text)
{
    if (!text)
        return 0.0;
    return strtod_l(text, nullptr, CLocale());
}

float ParseFloatText(const char* text)
{
    double value = ParseDoubleText(text);
    constexpr double kMax = std::numeric_limits<float>::max();
    // Halfway between the largest float and the next power of two: from here on it rounds to infinity.
    constexpr double kOverflow = 0x1.ffffffp127;
    // Casting a double outside the float range is undefined, so the rounding is done by hand: just
    // above the largest float gives that float, from kOverflow on infinity. NaN fails this
    // comparison and passes through the cast.
    if (std::fabs(value) > kMax)
    {
        float limit = std::fabs(value) >= kOverflow ? std::numeric_limits<float>::infinity()
                                                    : std::numeric_limits<float>::max();
        return value < 0 ? -limit : limit;
    }
    return static_cast<float>(value);
}

std::string FormatInt(int value)
{
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

std::string FormatFloat9(float value)
{
    // Nine significant digits bring back the same float when read: 0.1f becomes 0.100000001.
    return ToChars(static_cast<double>(value), 9);
}

std::string FormatGeneral(double value)
{
    return ToChars(value, 6);
}
} // namespace TVZ
