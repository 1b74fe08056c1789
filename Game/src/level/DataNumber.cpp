/*
 * Parses a whole text piece as an int or a float through one shared template, which trims blanks
 * and writes the result only on success.
 */
#include "level/DataNumber.h"

#include <charconv>
#include <cmath>

namespace
{
std::string Trimmed(const std::string& piece)
{
    const char* blanks = " \t\r\n";
    const size_t first = piece.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return piece.substr(first, piece.find_last_not_of(blanks) - first + 1);
}

template <class T>
bool ParseWhole(const std::string& piece, T& value)
{
    std::string text = Trimmed(piece);
    // std::from_chars takes no leading plus, so one is removed: "+5" reads as 5, "++5" fails.
    if (!text.empty() && text[0] == '+')
        text.erase(0, 1);
    T parsed{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    // Parsing must reach the end of the text, so "12abc" is refused, and so is "1.5" for an int.
    if (text.empty() || error != std::errc() || stop != end)
        return false;
    value = parsed;
    return true;
}
} // namespace

bool ParseDataInt(const std::string& piece, int& value)
{
    return ParseWhole(piece, value);
}

bool ParseDataFloat(const std::string& piece, float& value)
{
    float parsed = 0.0f;
    // std::from_chars accepts "inf" and "nan" for a float, so these are turned away here.
    if (!ParseWhole(piece, parsed) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}
