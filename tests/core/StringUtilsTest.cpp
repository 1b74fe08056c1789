/*
 * Checks the text helpers against exact results for splitting, replacing, number formatting, hot
 * spot names, extensions and UTF-8 conversion. The tests are independent and mostly pass literals
 * straight to one function. The locale test changes state of the whole process and therefore sets
 * it back at its end.
 */
#include "core/StringUtils.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace TVZ;

TEST(SplitString, DropsEmptyPieces)
{
    struct Case { std::string text; char delim; std::vector<std::string> expected; };
    const Case cases[] = {
        {",a,,b,", ',', {"a", "b"}},
        {"", ',', {}},
        {"abc", ',', {"abc"}},
        {"  1 2   3 ", ' ', {"1", "2", "3"}},
        {",,,", ',', {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitString(c.text, c.delim), c.expected) << c.text;
}

TEST(ReplaceString, FirstOrAll)
{
    EXPECT_EQ(ReplaceString("a/b/c", "/", "\\", true), "a\\b\\c");
    EXPECT_EQ(ReplaceString("a/b/c", "/", "\\", false), "a\\b/c");
    // The search resumes after the inserted text, so doubling ends.
    EXPECT_EQ(ReplaceString("xxx", "x", "xx", true), "xxxxxx");
    EXPECT_EQ(ReplaceString("abc", "z", "y", true), "abc");
    EXPECT_EQ(ReplaceInWString(L"a/b/c", L"/", L"\\", true), L"a\\b\\c");
    EXPECT_EQ(ReplaceInWString(L"xxx", L"x", L"xx", true), L"xxxxxx");
}

TEST(NumberText, IntsAndFloats)
{
    EXPECT_EQ(IntToString(-15), "-15");
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToWString(-15), L"-15");
    EXPECT_EQ(UIntToWString(0u), L"0");
    EXPECT_EQ(UIntToWString(4294967295u), L"4294967295"); // above the int range, no sign
    // Six significant digits are kept, so 1234567 rounds to 1.23457e+06. Small values turn to
    // exponent form below 0.0001.
    EXPECT_EQ(FloatToWString(1234567.0f), L"1.23457e+06");
    EXPECT_EQ(FloatToWString(42.5f), L"42.5");
    EXPECT_EQ(FloatToWString(0.0001f), L"0.0001");
    EXPECT_EQ(FloatToWString(0.00001f), L"1e-05");
    EXPECT_EQ(FloatToWString(3.0f), L"3");
}

TEST(NumberText, IgnoresTheProcessLocale)
{
    // Null means that the locale is not installed; the process locale is then unchanged and there
    // is nothing to set back.
    const char* old = std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(FloatToWString(42.5f), L"42.5");
    if (old)
        std::setlocale(LC_ALL, "C");
}

TEST(ParseHotSpot, NamesAndFallback)
{
    struct Case { const char* name; int expected; };
    // The number is row * 3 + column, so HS_DR is 2 * 3 + 2 = 8. Unknown, empty and lower-case
    // names give the middle, 4.
    const Case cases[] = {
        {"", 4}, {"HS_MID", 4}, {"HS_UL", 0}, {"HS_MU", 1}, {"HS_UR", 2}, {"HS_ML", 3},
        {"HS_MR", 5}, {"HS_DL", 6}, {"HS_MD", 7}, {"HS_DR", 8}, {"hs_ul", 4}, {"nonsense", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHotSpot(c.name), c.expected) << c.name;
}

TEST(Extension, SplitAtLastDot)
{
    EXPECT_EQ(GetExtension("images/cursor.png"), "png");
    EXPECT_EQ(GetExtension("a.b.ogg"), "ogg");
    EXPECT_EQ(GetExtension("noext"), "noext");
    // Slashes play no part in the split: the last dot may lie in a folder name.
    EXPECT_EQ(GetExtension("dir.d/file"), "d/file");
    EXPECT_EQ(RemoveExtension("images/cursor.png"), "images/cursor");
    EXPECT_EQ(RemoveExtension("noext"), "noext");
}

TEST(Utf8, RoundTripAndMalformed)
{
    const std::string text = "Gr\xC3\xBC\xC3\x9F \xD0\x9F\xD1\x80\xD0\xB8 \xE6\x97\xA5 \xF0\x9F\x98\x80";
    std::wstring wide = Utf8ToWide(text);
    EXPECT_EQ(wide, L"Gr\u00FC\u00DF \u041F\u0440\u0438 \u65E5 \U0001F600");
    EXPECT_EQ(WideToUtf8(wide), text);
    EXPECT_EQ(Utf8ToWide("a\xC3"), L"a\uFFFD");
    // The literal is split because a hex escape would take the following "b" as another digit.
    EXPECT_EQ(Utf8ToWide("\xFF" "b"), L"\uFFFDb");
    // The two bytes of the unfinished sequence give one U+FFFD together, and the byte that broke
    // it is read afresh.
    EXPECT_EQ(Utf8ToWide("\xE6\x97" "c"), L"\uFFFDc");
}
