#pragma once

#include <string>
#include <vector>

// Anchor points of a rectangle; 9 is a custom point and has no name.
enum HotSpotType
{
    HS_UL = 0,
    HS_MU = 1,
    HS_UR = 2,
    HS_ML = 3,
    HS_MID = 4,
    HS_MR = 5,
    HS_DL = 6,
    HS_MD = 7,
    HS_DR = 8,
    HS_CUSTOM = 9
};

namespace TVZ
{
// Splits at the delimiter; empty pieces are dropped.
std::vector<std::string> SplitString(const std::string& text, char delimiter);

// Replaces the first (or every) occurrence; the search resumes after the inserted text.
std::string ReplaceString(std::string source, const std::string& search, const std::string& replacement, bool all);

// Six significant digits in the general format, as a default wide stream writes a float.
std::wstring FloatToWString(float value);

// "HS_UL" .. "HS_DR"; the empty name and anything unknown give HS_MID.
int ParseHotSpot(const std::string& name);

// The part after the last "." (the whole path when there is none).
std::string GetExtension(const std::string& path);

// The part before the last "." (the whole path when there is none).
std::string RemoveExtension(const std::string& path);

// UTF-8 to wide and back; malformed bytes become U+FFFD.
std::wstring Utf8ToWide(const std::string& text);
std::string WideToUtf8(const std::wstring& text);
} // namespace TVZ

std::wstring ReplaceInWString(std::wstring source, const std::wstring& search, const std::wstring& replacement, bool all);
std::string IntToString(int value);
std::wstring IntToWString(int value);
// Decimal digits of an unsigned number (a count never shows as negative).
std::wstring UIntToWString(unsigned value);
