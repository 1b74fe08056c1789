#pragma once

#include <string>

namespace TVZ
{
// Number conversions of data files, the same whatever the process's locale.

// As atoi: leading white space, an optional sign, decimal digits up to the first other
// character; 0 when there are none; out-of-range values are clamped.
int ParseIntText(const char* text);

// As strtod in the "C" locale (decimal, exponent, hexadecimal, inf and nan forms); 0 when
// nothing reads.
double ParseDoubleText(const char* text);

// ParseDoubleText narrowed to a float (values beyond the float range become infinite).
float ParseFloatText(const char* text);

// "%d" and "%.9g" in the "C" locale.
std::string FormatInt(int value);
std::string FormatFloat9(float value);
// "%g" (six significant digits) in the "C" locale.
std::string FormatGeneral(double value);
} // namespace TVZ
