#include "Concat.h"
#include "ConsoleCapture.h"
#include "FixedFont.h"
#include "VisualFixture.h"

#include "ui/GlyphSprite.h"
#include "ui/TextWidget.h"


using namespace TVZ;
using namespace TVZ::tarvel::ui;

namespace
{
std::vector<std::wstring> LineTexts(const CTextWidget& text)
{
    std::vector<std::wstring> lines;
    for (const CTextWidget::SLine& line : text.GetLines())
        lines.push_back(text.GetText().substr(line.start, line.end - line.start));
    return lines;
}

std::string Narrow(const std::vector<std::wstring>& lines)
{
    std::string out;
    for (const std::wstring& line : lines)
        out += Concat("[", WideToUtf8(line), "]");
    return out;
}
} // namespace

class TextWidgetTest : public VisualTest
{
protected:
    void SetUp() override
    {
        VisualTest::SetUp();
        fonts.m_Fonts["test"] = MakeFixedFont();
        WriteFilledPng("fonts/test.png", 64, 64);
    }

    CTextWidget* MakeText(const std::wstring& text, int hotSpot = HS_UL, float maxWidth = 0.0f)
    {
        CTextWidget* widget = Make<CTextWidget>();
        widget->SetHotSpot(hotSpot);
        widget->SetMaxWidth(maxWidth);
        widget->SetFontAndText("test", text);
        return widget;
    }

    // The positions of the used glyph sprites, in the glyph container.
    static std::vector<Vector> GlyphPositions(const CTextWidget& text)
    {
        std::vector<Vector> positions;
        for (int i = 0; i < text.GetUsedGlyphs(); ++i)
            positions.push_back(text.GetGlyphSprite(i)->GetPosition());
        return positions;
    }
};

// Lines, widths and heights of the layout, by wrapping mode.
TEST_F(TextWidgetTest, LayoutTable)
{
    struct Case
    {
        const wchar_t* text;
        float maxWidth;
        const char* language;
        std::vector<std::wstring> lines;
        float width, height;
        int glyphs;
    };
    const Case cases[] = {
        // Without a max width only line feeds end lines.
        {L"aa bb cc", 0, "en", {L"aa bb cc"}, 70, 20, 6},
        {L"aa\nbb", 0, "en", {L"aa", L"bb"}, 20, 44, 4},
        // Two words that overflow only at the end of the second: the space between them goes.
        {L"aaa bbb", 60, "en", {L"aaa", L"bbb"}, 30, 44, 6},
        // A word wider than the line stays whole.
        {L"aaaaaaaaaa", 50, "en", {L"aaaaaaaaaa"}, 100, 20, 10},
        {L"aaaaaaaaaa bb", 50, "en", {L"aaaaaaaaaa", L"bb"}, 100, 44, 12},
        {L"aa bbbbbbbbbb cc", 50, "en", {L"aa", L"bbbbbbbbbb", L"cc"}, 100, 68, 14},
        {L"aa bb\ncc", 40, "en", {L"aa", L"bb", L"cc"}, 20, 68, 6},
        {L"aaa", 30, "en", {L"aaa"}, 30, 20, 3},
        // Wrapping at any character keeps every character.
        {L"\u65E5\u672C\u8A9E\u65E5\u672C\u8A9E", 40, "jp", {L"\u65E5\u672C", L"\u8A9E\u65E5", L"\u672C\u8A9E"}, 32, 68,
         6},
        {L"\u65E5\u672C\u8A9E", 40, "zh", {L"\u65E5\u672C", L"\u8A9E"}, 32, 44, 3},
        // A character wider than the line: the layout still ends, one character a line.
        {L"\u65E5\u672C\u8A9E", 10, "jp", {L"\u65E5", L"\u672C", L"\u8A9E"}, 16, 68, 3},
        {L"\u65E5\n\u672C", 100, "jp", {L"\u65E5", L"\u672C"}, 16, 44, 2},
        {L"aaa bbb", 0, "jp", {L"aaa bbb"}, 65, 20, 6},
        // Hidden zones, missing glyphs and characters beyond 16 bits take no room.
        {L"ab^xyz^cd", 0, "en", {L"ab^xyz^cd"}, 40, 20, 4},
        {L"a~b", 0, "en", {L"a~b"}, 20, 20, 2},
        {L"a\U0001F600b", 0, "en", {L"a\U0001F600b"}, 20, 20, 2},
        {L"AV", 0, "en", {L"AV"}, 18, 20, 2},
        {L"", 0, "en", {L""}, 0, 20, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WideToUtf8(c.text) + " / " + c.language);
        strings.SetLanguage(c.language);
        CTextWidget* text = MakeText(c.text, HS_UL, c.maxWidth);
        EXPECT_EQ(Narrow(LineTexts(*text)), Narrow(c.lines));
        EXPECT_EQ(text->GetSize().x, c.width);
        EXPECT_EQ(text->GetSize().y, c.height);
        EXPECT_EQ(text->GetUsedGlyphs(), c.glyphs);
    }
}

TEST_F(TextWidgetTest, GlyphPlacesWithSpacesHiddenZonesAndKerning)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<float> xs;
    };
    const Case cases[] = {
        {L"aa bb", {0, 10, 25, 35}},
        {L"ab^xyz^cd", {0, 10, 20, 30}},
        {L"a~b", {0, 10}},
        {L"AVA", {0, 8, 18}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WideToUtf8(c.text));
        CTextWidget* text = MakeText(c.text);
        const std::vector<Vector> positions = GlyphPositions(*text);
        ASSERT_EQ(positions.size(), c.xs.size());
        for (size_t i = 0; i < positions.size(); ++i)
        {
            EXPECT_EQ(positions[i].x, c.xs[i]) << i;
            EXPECT_EQ(positions[i].y, 3.0f) << i; // the line's top plus the glyph's y offset
        }
    }
    CTextWidget* two = MakeText(L"aaa bbb", HS_UL, 60);
    EXPECT_EQ(GlyphPositions(*two)[3].y, 24.0f + 3.0f);
    EXPECT_EQ(two->MeasureText(0, 7), 65.0f);
    EXPECT_EQ(two->MeasureText(4, 4), 0.0f);
    EXPECT_EQ(two->MeasureText(0, 99), 0.0f);
}

TEST_F(TextWidgetTest, CentredBlockMovesUpByHalfItsHeight)
{
    CTextWidget* text = MakeText(L"aaaa\nbb", HS_MID);
    EXPECT_EQ(text->GetSize().x, 40.0f);
    EXPECT_EQ(text->GetSize().y, 44.0f);
    // Each line is centred; the block is moved up by half of (half size + line height).
    EXPECT_EQ(text->GetGlyphContainer()->GetPosition().y, -17.0f);
    const std::vector<Vector> positions = GlyphPositions(*text);
    ASSERT_EQ(positions.size(), 6u);
    EXPECT_EQ(positions[0].x, -20.0f);
    EXPECT_EQ(positions[0].y, -10.0f + 3.0f);
    EXPECT_EQ(positions[4].x, -10.0f);
    EXPECT_EQ(positions[4].y, 14.0f + 3.0f);

    const auto& draws = DrawTree(*text);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Quads(), 6);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x - 0.5f, -20.0f);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].y - 0.5f, -17.0f - 7.0f);
    EXPECT_FLOAT_EQ(draws[0].vertices[3].x - 0.5f, -12.0f);
    // Glyph pictures come from the font texture at the glyph's coordinates.
    EXPECT_FLOAT_EQ(draws[0].vertices[0].u, static_cast<float>('a' % 8) / 8.0f);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].v, 0.25f);
}

TEST_F(TextWidgetTest, ColourMarkupColoursItsRun)
{
    CTextWidget* text = MakeText(L"ab<color:FFFF0000>cd</color>ef");
    EXPECT_EQ(text->GetText(), L"abcdef");
    text->SetColor(Color(255, 0, 255, 0), true);
    const auto& draws = DrawTree(*text);
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].Quads(), 6);
    const uint32_t expected[6] = {0xFF00FF00, 0xFF00FF00, 0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00};
    for (int q = 0; q < 6; ++q)
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(draws[0].vertices[static_cast<size_t>(q * 4 + v)].color, expected[q]) << q;

    // The text's alpha reaches the glyphs once, coloured or not.
    text->SetOpacity(128);
    const auto& faded = DrawTree(*text);
    ASSERT_EQ(faded.size(), 1u);
    for (const SVertex& v : faded[0].vertices)
        EXPECT_EQ(v.color >> 24, 128u);

    // A new hot spot lays the text out again and keeps its colours.
    text->SetHotSpot(HS_MID);
    EXPECT_EQ(text->GetColorRuns().size(), 2u);
}

TEST_F(TextWidgetTest, MalformedMarkupTable)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* shown;
        std::vector<size_t> coloured;
        bool wellFormed;
    };
    const Case cases[] = {
        {L"abc<color:FF", L"abc<color:FF", {}, false},
        {L"abc<color:", L"abc<color:", {}, false},
        {L"<color:FFFF0000", L"<color:FFFF0000", {}, false},
        {L"a<color:FFFF0000]bc</color>", L"a<color:FFFF0000]bc</color>", {}, false},
        {L"a</color>b", L"a</color>b", {}, false},
        {L"a<color:FFFF0000>bc", L"abc", {1, 2}, false},
        {L"<color:FF00FF00>x<color:FFFF0000>y</color>z</color>", L"xyz", {0, 1, 2}, true},
        {L"<color:FFFF0000></color>", L"", {}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(WideToUtf8(c.text));
        std::wstring shown;
        std::map<size_t, Color> runs;
        EXPECT_EQ(CTextWidget::ParseColorTags(c.text, shown, runs), c.wellFormed);
        EXPECT_EQ(shown, c.shown);
        std::vector<size_t> coloured;
        for (const auto& run : runs)
            coloured.push_back(run.first);
        EXPECT_EQ(coloured, c.coloured);
        // Laid out without reading past the text (the sanitizer build checks this).
        ConsoleCapture console;
        CTextWidget* text = MakeText(c.text, HS_MID, 30);
        EXPECT_EQ(text->GetText(), c.shown);
        EXPECT_EQ(console.HasErrors(), !c.wellFormed);
    }
    std::wstring shown;
    std::map<size_t, Color> runs;
    CTextWidget::ParseColorTags(L"<color:FF00FF00>x<color:FFFF0000>y</color>z</color>", shown, runs);
    EXPECT_EQ(runs[0].GetPackedColor(), 0xFF00FF00u);
    EXPECT_EQ(runs[1].GetPackedColor(), 0xFFFF0000u);
    EXPECT_EQ(runs[2].GetPackedColor(), 0xFF00FF00u);
}

TEST_F(TextWidgetTest, SpritesAreReusedAndTheRestHidden)
{
    CTextWidget* text = MakeText(L"abcdef");
    CGlyphSprite* first = text->GetGlyphSprite(0);
    text->SetText(L"xy");
    EXPECT_EQ(text->GetUsedGlyphs(), 2);
    EXPECT_EQ(text->GetGlyphSprite(0), first);
    EXPECT_EQ(text->GetGlyphContainer()->GetChildren().size(), 6u);
    const auto& draws = DrawTree(*text);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].Quads(), 2);
    // The glyph marker is kept apart from the tag: a fresh sprite for U+270F is set up too.
    CTextWidget* pencil = MakeText(L"\u270F");
    ASSERT_NE(pencil->GetGlyphSprite(0), nullptr);
    EXPECT_EQ(pencil->GetGlyphSprite(0)->GetTextureResource(), first->GetTextureResource());
    EXPECT_NE(pencil->GetGlyphSprite(0)->GetTextureResource(), nullptr);
    EXPECT_EQ(pencil->GetGlyphSprite(0)->GetSize().x, 8.0f);
}

TEST_F(TextWidgetTest, AnotherFontSetsEverySpriteUpAgain)
{
    fonts.m_Fonts["other"] = MakeFixedFont(0.5f);
    CTextWidget* text = MakeText(L"a");
    text->SetFontAndText("other", L"a");
    float u1, v1, u2, v2;
    text->GetGlyphSprite(0)->GetUV(u1, v1, u2, v2);
    EXPECT_FLOAT_EQ(u1, 0.5f + static_cast<float>('a' % 8) / 8.0f);
}

TEST_F(TextWidgetTest, FontWithoutGlyphsShowsNothing)
{
    CTextWidget* text = MakeText(L"abc");
    text->SetFontAndText("unknown", L"abc");
    EXPECT_FALSE(text->GetGlyphSprite(0));
    EXPECT_TRUE(DrawTree(*text).empty());
    EXPECT_EQ(fonts.m_Fonts.count("unknown"), 1u);
}

TEST_F(TextWidgetTest, LayoutAttributesAndTextKeys)
{
    LoadTexts(R"(<strings version="TVQ">
  <languages><language name="en"/><language name="de"/></languages>
  <strings><s key="hello" en="Hello there" de="Hallo du"/></strings>
</strings>)");
    struct Case
    {
        const char* language;
        const char* element;
        const wchar_t* shown;
        int lines;
        float width;
    };
    const Case cases[] = {
        {"en", R"(<object type="text" font="test" text="#hello" hot_spot="HS_UL"/>)", L"Hello there", 1, 105},
        {"de", R"(<object type="text" font="test" text="#hello" hot_spot="HS_UL"/>)", L"Hallo du", 1, 75},
        {"en", R"(<object type="text" font="test" text="#missing" hot_spot="HS_UL"/>)", L"default_text", 1, 0},
        {"en", "<object type=\"text\" font=\"test\" text=\"\xE6\x97\xA5\xE6\x9C\xAC\" hot_spot=\"HS_UL\"/>",
         L"\u65E5\u672C", 1, 32},
        // Spacing, space size and line height are read, then the text is laid out again.
        {"en", R"(<object type="text" font="test" text="aa bb" hot_spot="HS_UL" letter_spacing="2" space_size="7"/>)",
         L"aa bb", 1, 55},
        {"en", R"(<object type="text" font="test" text="aaa bbb" hot_spot="HS_UL" max_width="60" line_height="30"/>)",
         L"aaa bbb", 2, 30},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        strings.SetLanguage(c.language);
        CTextWidget* text = Make<CTextWidget>();
        Apply(*text, c.element);
        EXPECT_EQ(text->GetText(), c.shown);
        EXPECT_EQ(static_cast<int>(text->GetLines().size()), c.lines);
        if (c.width > 0)
        {
            EXPECT_EQ(text->GetSize().x, c.width);
        }
    }
    CTextWidget* tall = Make<CTextWidget>();
    Apply(*tall, R"(<object type="text" font="test" text="aaa bbb" max_width="60" line_height="30"/>)");
    EXPECT_EQ(tall->GetSize().y, 10.0f + 10.0f + 30.0f);
}

// The layout's text stays readable with its placeholders after the shown text was filled in.
TEST_F(TextWidgetTest, SourceTextIsTheTextGivenWithTheFont)
{
    LoadTexts(R"(<strings version="TVQ">
  <languages><language name="en"/></languages>
  <strings><s key="found" en="Found %s of %v"/></strings>
</strings>)");
    strings.SetLanguage("en");
    CTextWidget* counter = Make<CTextWidget>();
    Apply(*counter, R"(<object type="text" font="test" text="#found" hot_spot="HS_UL" max_width="500"/>)");
    EXPECT_EQ(counter->GetSourceText(), L"Found %s of %v");
    std::wstring shown = ReplaceInWString(counter->GetSourceText(), L"%s", L"3", false);
    shown = ReplaceInWString(shown, L"%v", UIntToWString(12u), false);
    counter->SetText(shown);
    EXPECT_EQ(counter->GetText(), L"Found 3 of 12");
    EXPECT_EQ(counter->GetSourceText(), L"Found %s of %v");

    // A new text given with a font replaces the source, markup included; a new widget has none.
    counter->SetFontAndText("test", L"<color:FFFF0000>%s</color> left");
    counter->SetText(L"gone");
    EXPECT_EQ(counter->GetSourceText(), L"<color:FFFF0000>%s</color> left");
    EXPECT_EQ(Make<CTextWidget>()->GetSourceText(), L"");
}

TEST_F(TextWidgetTest, CreateTextWidgetSetsFontAndText)
{
    CTextWidget* text = TVZ::tarvel::CreateTextWidget(L"ab", "test");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), L"ab");
    EXPECT_EQ(text->GetUsedGlyphs(), 2);
    text->Destroy();
}

// The glyph container taken away by other code: the text shows nothing and goes on.
TEST_F(TextWidgetTest, ContainerDeletedFromOutside)
{
    CTextWidget* text = MakeText(L"abc");
    text->RemoveAllChildren();
    TVZ::tarvel::ui::CWidgetRegistry::GetInstance().DeleteMarked();
    EXPECT_EQ(text->GetGlyphContainer(), nullptr);
    text->SetText(L"abcd");
    text->SetColor(Color(255, 255, 0, 0), true);
    text->SetHotSpot(HS_MID);
    EXPECT_EQ(text->GetUsedGlyphs(), 0);
    EXPECT_TRUE(DrawTree(*text).empty());
}

// Lines are aligned by the hot spot; measured from the text's own rectangle, each line starts
// where its alignment puts it.
TEST_F(TextWidgetTest, HotSpotTable)
{
    struct Case
    {
        int hotSpot;
        float line1X, line2X; // from the rectangle's left edge
        float line1Y, line2Y; // glyph tops from the rectangle's top edge
    };
    const Case cases[] = {
        {HS_UL, 0, 0, 3, 27},   {HS_MU, 0, 10, 3, 27},  {HS_UR, 0, 20, 3, 27},
        {HS_ML, 0, 0, -2, 22},  {HS_MID, 0, 10, -2, 22}, {HS_MR, 0, 20, -2, 22},
        {HS_DL, 0, 0, -2, 22},  {HS_MD, 0, 10, -2, 22},  {HS_DR, 0, 20, -2, 22},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hotSpot);
        CTextWidget* text = MakeText(L"aaaa\nbb", c.hotSpot);
        EXPECT_EQ(text->GetSize().x, 40.0f);
        EXPECT_EQ(text->GetSize().y, 44.0f);
        const Vector topLeft = text->GetWorldTransform().position - text->GetHotSpotOffset(c.hotSpot);
        const Vector first = text->GetGlyphSprite(0)->GetWorldTransform().position - topLeft;
        const Vector second = text->GetGlyphSprite(4)->GetWorldTransform().position - topLeft;
        EXPECT_FLOAT_EQ(first.x, c.line1X);
        EXPECT_FLOAT_EQ(second.x, c.line2X);
        EXPECT_FLOAT_EQ(first.y, c.line1Y);
        EXPECT_FLOAT_EQ(second.y, c.line2Y);
    }
    // Changing the hot spot later lays the text out again for it.
    CTextWidget* text = MakeText(L"aaaa\nbb", HS_UL);
    text->SetHotSpot(HS_DR);
    const Vector topLeft = text->GetWorldTransform().position - text->GetHotSpotOffset(HS_DR);
    EXPECT_FLOAT_EQ((text->GetGlyphSprite(4)->GetWorldTransform().position - topLeft).x, 20.0f);
}
