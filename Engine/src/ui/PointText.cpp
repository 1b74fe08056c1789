/*
 * Reads "x,y" text into a point and leaves the caller's point untouched when the entry is refused.
 */
#include "ui/PointText.h"

#include "core/StringUtils.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace TVZ::tarvel::ui
{
namespace
{
// The number must fill the token apart from outer whitespace: " 12 " passes, while "12px", "1 2"
// and blank text fail because parsing does not end at last. The plus is skipped since from_chars
// rejects it.
bool ParseWholeNumber(const std::string& token, float& value)
{
    const size_t begin = token.find_first_not_of(" \t\r\n");
    const size_t end = token.find_last_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return false;
    const char* first = token.data() + begin;
    const char* last = token.data() + end + 1;
    if (*first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value, std::chars_format::general);
    return result.ec == std::errc() && result.ptr == last && std::isfinite(value);
}
} // namespace

bool ParsePointEntry(const std::string& entry, TVZ::Vector& point)
{
    const std::vector<std::string> numbers = TVZ::SplitString(entry, ',');
    float x = 0.0f;
    float y = 0.0f;
    if (numbers.size() != 2 || !ParseWholeNumber(numbers[0], x) || !ParseWholeNumber(numbers[1], y))
        return false;
    point = TVZ::Vector(x, y);
    return true;
}
} // namespace TVZ::tarvel::ui
