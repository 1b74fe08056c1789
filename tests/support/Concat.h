#pragma once

#include <string>

// Joins texts by appending them to one string: a literal added to a temporary string makes GCC 12
// warn (-Wrestrict) at -O3 about the insert it inlines, though nothing overlaps.
template <class... Parts>
std::string Concat(const Parts&... parts)
{
    std::string text;
    ((text += parts), ...);
    return text;
}
