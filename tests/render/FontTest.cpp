/*
 * Checks what CFontManager builds from a fonts list and the descriptions it names: the glyph
 * table, the metrics, the kernings, and what remains when a description is damaged or absent. The
 * first test reads the baked fonts in TVZ_TEST_DATA_DIR, while the others write their own XML into
 * a temporary DataFolder. Where one font is enough, LoadOne does the whole round of writing,
 * loading and looking up. Files have to be written before LoadFonts, and a ConsoleCapture has to
 * exist before it when console errors are checked.
 */
#include "ConsoleCapture.h"
#include "ListEnds.h"
#include "DataFolder.h"

#include "render/FontManager.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <numeric>

using namespace TVZ;

namespace
{
// A fonts list naming one description, and that description's text.
void WriteFont(DataFolder& data, const std::string& name, const std::string& description)
{
    // Only the description is written here; the list that names it is written by the caller.
    data.Write("fonts/" + name + ".xml", description);
}

// The name and descPath have to match what LoadOne writes and looks up, "test" and fonts/test.xml.
const std::string LIST = R"(<fonts>
  <font name="test" descPath="fonts/test.xml" texturePath="fonts/test.png"/>
</fonts>)";

// The fixed size of 21 is the source of the half size 10.5 expected in GlyphTableOrderAndFields.
// The other parts are inserted as they are, so a test can pass malformed or empty ones.
std::string Description(const std::string& common, const std::string& chars, const std::string& kernings = "")
{
    return "<font><info size=\"21\"/>" + common + chars + kernings + "</font>";
}

// Returns a copy because the manager that owns the font is destroyed on return. A name that was
// not found gives a default SFontInfo instead of a null pointer.
SFontInfo LoadOne(DataFolder& data, const std::string& description)
{
    WriteFont(data, "test", description);
    data.Write("xml/fonts.xml", LIST);
    CFontManager fonts;
    fonts.LoadFonts("xml/fonts.xml", data.Cache());
    const SFontInfo* font = fonts.FindFont("test");
    return font != nullptr ? *font : SFontInfo();
}
} // namespace

TEST(Fonts, BakedFontsLoad)
{
    DataFolder data(TVZ_TEST_DATA_DIR);
    CFontManager fonts;
    fonts.LoadFonts("xml/fonts.xml", data.Cache());
    ASSERT_EQ(fonts.m_Fonts.size(), 2u);
    for (const char* name : {"sans_20", "sans_bold_28"})
    {
        SCOPED_TRACE(name);
        const SFontInfo* font = fonts.FindFont(name);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->texturePath, std::string("fonts/") + name + ".png");
        ASSERT_GT(font->glyphCount, 150);
        EXPECT_EQ(font->glyphCount, font->charsCount);
        // Each index equals its position, and strictly rising codes mean that the table is sorted
        // and holds no code twice.
        for (size_t i = 0; i < font->glyphs.size(); ++i)
        {
            EXPECT_EQ(font->glyphs[i].index, static_cast<int>(i));
            if (i > 0)
            {
                EXPECT_LT(font->glyphs[i - 1].code, font->glyphs[i].code);
            }
        }
        const auto space = std::find_if(font->glyphs.begin(), font->glyphs.end(),
                                        [](const SGlyphInfo& g) { return g.code == 32; });
        // Has to stop the test on failure, since the iterator is dereferenced on the next line.
        ASSERT_NE(space, font->glyphs.end());
        EXPECT_EQ(font->spaceSize, space->xAdvance);
        EXPECT_GT(font->lineHeight, 0);
        EXPECT_GT(font->halfSize, 9.0f);
        // The baker writes kerning pairs; "A" followed by "V" moves closer.
        ASSERT_GT(font->kerningsCount, 0);
        // The count covers the pairs in all the lists, not the map's entries: three pairs under
        // two first characters count as 3.
        EXPECT_EQ(font->kerningsCount,
                  static_cast<int>(std::accumulate(font->kernings.begin(), font->kernings.end(), size_t(0),
                                                   [](size_t n, const auto& k) { return n + k.second.size(); })));
        const auto pairs = font->kernings.find('A');
        ASSERT_NE(pairs, font->kernings.end());
        // A pair holds the second character's code and the amount by which the two move.
        const auto av = std::find_if(pairs->second.begin(), pairs->second.end(),
                                     [](const std::pair<int, int>& p) { return p.first == 'V'; });
        ASSERT_NE(av, pairs->second.end());
        EXPECT_LT(av->second, 0);
        // Glyph rectangles lie inside the texture.
        for (const SGlyphInfo& g : font->glyphs)
        {
            EXPECT_GE(g.leftU, 0.0f);
            EXPECT_LE(g.rightU, 1.0f);
            EXPECT_LE(g.bottomV, 1.0f);
        }
    }
    // The list stays in the cache, where FindResource still finds it, but loading must have
    // released every reference it took.
    EXPECT_EQ(data.Cache().FindResource("xml/fonts.xml")->GetRefCount(), 0);
}

TEST(Fonts, GlyphTableOrderAndFields)
{
    DataFolder data;
    // The ids are deliberately out of order, with one in hexadecimal: 66, 0x41, 32 must come back
    // sorted as 32, 65, 66.
    const SFontInfo font = LoadOne(
        data, Description(R"(<common lineHeight="37.9" scaleW="256" scaleH="128" letter_spacing="1.5"/>)",
                          R"(<chars count="3">
  <char id="66" x="1" y="2" width="3" height="4" xoffset="1" yoffset="2" xadvance="9"/>
  <char id="0x41" x="10" y="20" width="30" height="40" xoffset="-1" yoffset="5" xadvance="11"/>
  <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="6"/>
</chars>)"));
    ASSERT_EQ(font.glyphs.size(), 3u);
    EXPECT_EQ(font.glyphs[0].code, 32);
    EXPECT_EQ(font.glyphs[1].code, 65);
    EXPECT_EQ(font.glyphs[2].code, 66);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(font.glyphs[i].index, i);
    EXPECT_EQ(font.spaceSize, 6);
    // The fraction is cut off, not rounded: 37.9 gives 37.
    EXPECT_EQ(font.lineHeight, 37);
    EXPECT_EQ(font.halfSize, 10.5f);
    EXPECT_EQ(font.letterSpacing, 1.5f);
    EXPECT_EQ(font.glyphCount, 3);
    const SGlyphInfo& a = font.glyphs[1];
    // Texture coordinates are pixel edges divided by the scale. For this glyph the left edge is 10
    // / 256 and the right edge (10 + 30) / 256, while the bottom is (20 + 40) / 128.
    EXPECT_FLOAT_EQ(a.leftU, 10.0f / 256);
    EXPECT_FLOAT_EQ(a.topV, 20.0f / 128);
    EXPECT_FLOAT_EQ(a.rightU, 40.0f / 256);
    EXPECT_FLOAT_EQ(a.bottomV, 60.0f / 128);
    EXPECT_EQ(a.xOffset, -1);
    EXPECT_EQ(a.yOffset, 5);
    EXPECT_EQ(a.xAdvance, 11);
    // Width and height stay in pixels, unlike the coordinates above.
    EXPECT_EQ(a.width, 30.0f);
    EXPECT_EQ(a.height, 40.0f);
    EXPECT_EQ(font.texturePath, "fonts/test.png");
}

TEST(Fonts, KerningsKeepFileOrder)
{
    DataFolder data;
    const SFontInfo font = LoadOne(data, Description(R"(<common scaleW="64" scaleH="64"/>)", "<chars count=\"0\"/>",
                                                     R"(<kernings count="3">
  <kerning first="65" second="86" amount="-2"/>
  <kerning first="84" second="111" amount="-1"/>
  <kerning first="65" second="84" amount="-3"/>
</kernings>)"));
    EXPECT_EQ(font.kerningsCount, 3);
    ASSERT_EQ(font.kernings.size(), 2u);
    // Sorting by the second code would put 84 first; the list has to keep 86 before 84, although
    // an entry for another first character stands between them in the file.
    const std::vector<std::pair<int, int>> a = {{86, -2}, {84, -3}};
    EXPECT_EQ(font.kernings.at(65), a);
    EXPECT_EQ(font.kernings.at(84), (std::vector<std::pair<int, int>>{{111, -1}}));
}

TEST(Fonts, CharsCountsAndMissingSpace)
{
    const std::string twoChars = R"(<char id="70" xadvance="4"/><char id="71" xadvance="5"/>)";
    struct Case
    {
        const char* name;
        std::string count;
        // The table size is the number of records, which follows a usable count, while glyphCount
        // is the number of chars really read. A count of 4 with two chars gives 4 and 2; a
        // negative or huge count is reported and replaced by the two chars present.
        size_t tableSize;
        int glyphCount;
        bool error;
    } cases[] = {
        {"count below the chars", "1", 1, 1, false},
        {"count above the chars", "4", 4, 2, false},
        {"negative count", "-5", 2, 2, true},
        {"huge count", "2000000000", 2, 2, true},
        {"hexadecimal count", "0x2", 2, 2, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DataFolder data;
        ConsoleCapture console;
        const SFontInfo font = LoadOne(data, Description(R"(<common scaleW="64" scaleH="64"/>)",
                                                         "<chars count=\"" + c.count + "\">" + twoChars + "</chars>"));
        EXPECT_EQ(font.glyphs.size(), c.tableSize);
        EXPECT_EQ(font.glyphCount, c.glyphCount);
        EXPECT_EQ(font.spaceSize, 8); // no glyph 32
        EXPECT_EQ(console.HasErrors(), c.error);
        // Zeroed records of a larger count sort to the front as code 0.
        if (c.tableSize == 4)
        {
            EXPECT_EQ(font.glyphs[0].code, 0);
        }
        // Real glyphs sort behind zeroed records, so 71 is last. With a count of 1 only the first
        // char, 70, is read.
        EXPECT_EQ(Last(font.glyphs).code, c.tableSize == 1 ? 70 : 71);
    }
}

TEST(Fonts, BrokenDescriptionsGiveNoGlyphs)
{
    struct Case
    {
        const char* name;
        std::string description;
    } cases[] = {
        {"zero scale", Description(R"(<common scaleW="0" scaleH="64"/>)", R"(<chars count="1"><char id="65"/></chars>)")},
        {"no common", "<font><info size=\"20\"/></font>"},
        {"code beyond 16 bits", Description(R"(<common scaleW="64" scaleH="64"/>)",
                                            R"(<chars count="1"><char id="70000"/></chars>)")},
        {"not xml", "<font><common"},
    };
    // Code 70000 is above 65535, the largest 16-bit value, and a zero scale would be a divisor for
    // the texture coordinates.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DataFolder data;
        ConsoleCapture console;
        const SFontInfo font = LoadOne(data, c.description);
        EXPECT_EQ(font.glyphCount, 0);
        // The table may still hold records, but then only zeroed ones.
        for (const SGlyphInfo& g : font.glyphs)
            EXPECT_EQ(g.code, 0);
    }
}

TEST(Fonts, LaterEntryOfTheSameNameWins)
{
    DataFolder data;
    WriteFont(data, "one", Description(R"(<common lineHeight="10" scaleW="8" scaleH="8"/>)", "<chars count=\"0\"/>"));
    WriteFont(data, "two", Description(R"(<common lineHeight="20" scaleW="8" scaleH="8"/>)", "<chars count=\"0\"/>"));
    data.Write("xml/fonts.xml", R"(<fonts>
  <font name="main" descPath="fonts/one.xml" texturePath="one.png"/>
  <font name="main" descPath="fonts/two.xml" texturePath="two.png"/>
  <font name="missing" descPath="fonts/none.xml" texturePath="none.png"/>
</fonts>)");
    CFontManager fonts;
    ConsoleCapture console;
    fonts.LoadFonts("xml/fonts.xml", data.Cache());
    ASSERT_NE(fonts.FindFont("main"), nullptr);
    // Both entries are called "main"; the height of 20 and two.png show that description and
    // texture both come from the second.
    EXPECT_EQ(fonts.FindFont("main")->lineHeight, 20);
    EXPECT_EQ(fonts.FindFont("main")->texturePath, "two.png");
    ASSERT_NE(fonts.FindFont("missing"), nullptr); // no description: a font without glyphs
    EXPECT_TRUE(fonts.FindFont("missing")->glyphs.empty());
    EXPECT_TRUE(console.Contains("ERROR: No such file - fonts/none.xml"));
    // Asking for an unknown name enters an empty font under it.
    EXPECT_EQ(fonts.FindFont("unknown"), nullptr);
    // GetFont is the call that enters the name. The lookup before it must find nothing, and the
    // one after it must succeed, so the order of the three matters.
    EXPECT_TRUE(fonts.GetFont("unknown")->glyphs.empty());
    EXPECT_NE(fonts.FindFont("unknown"), nullptr);
}
