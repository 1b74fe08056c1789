/*
 * Drives a text entry widget through its parent: clicks and key presses go to the root, which
 * passes them down, and the tests read back text, caret, focus and return codes. Each test gets a
 * fresh application, fonts, root and default entry from the fixture. A typed character travels
 * apart from its key: it is stored in the application's input state first, and the key press then
 * picks it up. The entry must be focused by a click before it takes keys, so nearly every test
 * clicks first. Some tests load further entries from XML to try other fonts, masks and limits.
 */
#include "FixedFont.h"
#include "LayoutFiles.h"
#include "TestApplication.h"
#include "WidgetProbe.h"

#include "core/FileSystem.h"
#include "core/ResourceManager.h"
#include "core/StringUtils.h"
#include "render/FontManager.h"
#include "ui/InputTextWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetFactory.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>

using namespace TVZ::tarvel;
using namespace TVZ::tarvel::ui;
using TVZ::Vector;

namespace
{
// Pressed without a typed character, to show that such a key inserts nothing.
constexpr int kKeyShift = 0x10;
// The caret's blink: it toggles every 0.7 s.
constexpr float kBlink = 0.7f;
constexpr int kKeyF1 = 0x70;

// An entry in the baked font "sans_20", 200 x 40 at the origin of a root that takes input.
class InputTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the cache reads through the file system, the fonts load through the
        // cache, and the entry's XML names a font that has to be loaded by then.
        m_DataFiles.SetDataFolder(TVZ::Utf8ToWide(std::string(TVZ_TEST_DATA_DIR) + "/"));
        m_DataCache.SetFileSystem(&m_DataFiles);
        m_App.App().m_FontManager.LoadFonts("xml/fonts.xml", m_DataCache);
        m_Root->SetCatchTouch(true);
        m_Input = LoadInput(R"(<object type="input_text" width="200" height="40" font="sans_20"/>)");
    }

    // Builds an entry from an XML string through the factory and hangs it under the root, so later
    // clicks and keys sent to the root can reach it. The attributes are applied before the entry
    // joins the root. The document dies on return, so the entry may keep no reference into it.
    CInputTextWidget* LoadInput(const std::string& xml)
    {
        pugi::xml_document document;
        EXPECT_TRUE(document.load_string(xml.c_str())) << xml;
        auto* input = dynamic_cast<CInputTextWidget*>(CWidgetFactory::GetInstance().CreateWidget("input_text"));
        EXPECT_NE(input, nullptr);
        input->ApplyXml(document.document_element());
        m_Root->AddChild(input);
        return input;
    }

    // A key press as the platform layer delivers it: the typed character first, then the key.
    ReturnCodes Press(int key, wchar_t typed = 0)
    {
        // Without a character the input state is left as it is, so a leftover from an earlier
        // press would still be there for this key to find.
        if (typed != 0)
            m_App.App().m_InputState.SetTypedChar(typed);
        return m_Root->OnKeyDown(key);
    }

    // Presses one key per character and returns the result of the last press only; an empty text
    // presses nothing and gives RC_CONTINUE. Letters a to z get their own key code, for example
    // 'c' gives 0x43; any other character goes with 0x41, since the stored character decides what
    // is typed.
    ReturnCodes Type(const std::wstring& text)
    {
        ReturnCodes last = RC_CONTINUE;
        for (wchar_t c : text)
            last = Press(c >= L'a' && c <= L'z' ? 0x41 + (c - L'a') : 0x41, c);
        return last;
    }

    // A click is just the release at the root's origin, which lies inside the default entry; no
    // press has to come before it.
    ReturnCodes Click() { return m_Root->OnMouseUp(Vector(0, 0), 0); }

    // Members are destroyed in reverse order, so the widget scope goes before the cache, the files
    // and the application its widgets use. m_Root is initialised from m_Scope and has to stay
    // below it.
    TestApplication m_App;
    LayoutFiles m_Files;
    TVZ::CFileSystem m_DataFiles;
    TVZ::CResourceManager m_DataCache;
    CWidgetScope m_Scope;
    CBaseWidget* m_Root = m_Scope.Root(Create<CBaseWidget>());
    CInputTextWidget* m_Input = nullptr;
};
} // namespace

TEST_F(InputTextTest, FirstClickFocusesWithoutConsumingIt)
{
    EXPECT_FALSE(m_Input->IsFocused());
    // The click that gives the focus is passed on, while a click on an entry that already has it
    // is consumed.
    EXPECT_EQ(Click(), RC_CONTINUE);
    EXPECT_TRUE(m_Input->IsFocused());
    EXPECT_TRUE(m_Input->IsCaretShown());
    EXPECT_EQ(Click(), RC_CONSUMED);
    // A release elsewhere takes the focus away; keys then pass by.
    EXPECT_EQ(m_Root->OnMouseUp(Vector(300, 0), 0), RC_CONTINUE);
    EXPECT_FALSE(m_Input->IsFocused());
    EXPECT_EQ(Press(0x41, L'a'), RC_CONTINUE);
    EXPECT_EQ(m_Input->GetText(), L"");
}

TEST_F(InputTextTest, TypingRespectsTheLimitAndTheAllowedSet)
{
    Click();
    // The limit is 10 characters when the layout sets none: ten fit exactly, and the eleventh
    // leaves both text and caret alone.
    EXPECT_EQ(Type(L"abcdefghij"), RC_CONSUMED);
    EXPECT_EQ(m_Input->GetText(), L"abcdefghij");
    EXPECT_EQ(Type(L"k"), RC_CONTINUE) << "an eleventh character is refused";
    EXPECT_EQ(m_Input->GetText(), L"abcdefghij");
    EXPECT_EQ(m_Input->GetCaret(), 10);

    m_Input->SetText(L"");
    // Seven of the cases below are taken, well under 20, so each refusal comes from the character
    // and not from the length.
    m_Input->SetMaxSymbols(20);
    struct Case
    {
        wchar_t typed;
        bool taken;
    } cases[] = {{L'7', true},  {L'Q', true},  {L' ', false}, {L'!', false}, {L'.', false},
                 {L'ж', true},  {L'Я', true},  {L'ё', false}, {L'Ё', false}, {L'ї', true},
                 {L'Є', true},  {L'і', true},  {L'ß', false}, {L'_', false}};
    std::wstring expected;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.typed));
        EXPECT_EQ(Press(0x41, c.typed), c.taken ? RC_CONSUMED : RC_CONTINUE);
        if (c.taken)
            expected += c.typed;
        EXPECT_EQ(m_Input->GetText(), expected);
    }
    // The space key itself types nothing, whatever the mask.
    m_Input->SetMask(L"ab ");
    // The mask now allows the space, so only the key code can keep it out. The press still counts
    // as consumed.
    EXPECT_EQ(Press(CInputTextWidget::kKeySpace, L' '), RC_CONSUMED);
    EXPECT_EQ(m_Input->GetText(), expected);
}

TEST_F(InputTextTest, EditingKeysMoveAndDelete)
{
    Click();
    Type(L"abc");
    EXPECT_EQ(m_Input->GetCaret(), 3);
    EXPECT_EQ(Press(CInputTextWidget::kKeyDelete), RC_CONSUMED);
    EXPECT_EQ(m_Input->GetText(), L"abc") << "Delete at the end changes nothing";
    // From 3 two steps left give 1, between 'a' and 'b', so Delete takes the 'b' behind the caret
    // and Backspace later takes the 'x' before it.
    Press(CInputTextWidget::kKeyLeft);
    Press(CInputTextWidget::kKeyLeft);
    EXPECT_EQ(m_Input->GetCaret(), 1);
    Press(CInputTextWidget::kKeyDelete);
    EXPECT_EQ(m_Input->GetText(), L"ac");
    Type(L"x");
    EXPECT_EQ(m_Input->GetText(), L"axc");
    EXPECT_EQ(m_Input->GetCaret(), 2);
    Press(CInputTextWidget::kKeyBackspace);
    EXPECT_EQ(m_Input->GetText(), L"ac");
    EXPECT_EQ(m_Input->GetCaret(), 1);
    Press(CInputTextWidget::kKeyLeft);
    // The second Left finds the caret at 0 already and must not push it below. The five Rights
    // further down stop at 2, the length of "ac", in the same way.
    Press(CInputTextWidget::kKeyLeft);
    EXPECT_EQ(m_Input->GetCaret(), 0);
    EXPECT_EQ(Press(CInputTextWidget::kKeyBackspace), RC_CONSUMED);
    EXPECT_EQ(m_Input->GetText(), L"ac") << "Backspace at the start changes nothing";
    for (int i = 0; i < 5; ++i)
        Press(CInputTextWidget::kKeyRight);
    EXPECT_EQ(m_Input->GetCaret(), 2);
}

TEST_F(InputTextTest, EveryChangeTellsTheHandler)
{
    int changes = 0;
    // Three calls are expected: one each for SetText, the typed 'c' and Backspace. The click,
    // UpdateCaret and Left leave the text as it is and must not be counted.
    m_Input->SetChangeHandler([&](int value, CInputTextWidget* widget) {
        EXPECT_EQ(value, 0);
        EXPECT_EQ(widget, m_Input);
        ++changes;
    });
    m_Input->SetText(L"ab");
    Click();
    m_Input->UpdateCaret();
    Type(L"c");
    Press(CInputTextWidget::kKeyBackspace);
    Press(CInputTextWidget::kKeyLeft);
    EXPECT_EQ(changes, 3);
}

TEST_F(InputTextTest, CaretStandsBehindTheCharactersBeforeIt)
{
    Click();
    // The position in an empty entry is the base; subtracting it cancels the caret's constant
    // offset, so the difference is the width of the text alone.
    const float empty = m_Input->GetCaretWidget()->GetPosition().x;
    Type(L"ab");
    const float two = m_Input->GetCaretWidget()->GetPosition().x;
    EXPECT_GT(two, empty);
    EXPECT_FLOAT_EQ(two - empty, m_Input->GetTextWidget()->MeasureText(0, 2));
    Press(CInputTextWidget::kKeyLeft);
    const float one = m_Input->GetCaretWidget()->GetPosition().x;
    EXPECT_GT(one, empty);
    EXPECT_LT(one, two);
    // The caret is a child of the text widget, so its position is relative to the text.
    EXPECT_EQ(m_Input->GetCaretWidget()->GetParent(), m_Input->GetTextWidget());
}

// In a font of fixed advances (letters 10 units, "|" 4): the caret stands at the width of the
// characters before it plus half its own, on the text's line.
TEST_F(InputTextTest, CaretStandsAtTheWidthOfTheTextBeforeIt)
{
    TVZ::SFontInfo font = MakeFixedFont();
    // The new glyph copies an existing one, so fields not set here hold usable values. Afterwards
    // the glyphs are sorted by code again and renumbered, so that each index matches its place in
    // the list, and both counts include the addition.
    TVZ::SGlyphInfo bar = font.glyphs.front();
    bar.code = '|';
    bar.xOffset = 0;
    bar.xAdvance = 4;
    font.glyphs.push_back(bar);
    std::sort(font.glyphs.begin(), font.glyphs.end(),
              [](const TVZ::SGlyphInfo& a, const TVZ::SGlyphInfo& b) { return a.code < b.code; });
    for (size_t i = 0; i < font.glyphs.size(); ++i)
        font.glyphs[i].index = static_cast<int>(i);
    font.glyphCount = font.charsCount = static_cast<int>(font.glyphs.size());
    m_App.App().m_FontManager.m_Fonts["fixed_caret"] = font;
    CInputTextWidget* input = LoadInput(R"(<object type="input_text" width="200" height="40" font="fixed_caret"/>)");
    m_Input->SetCatchTouch(false); // the click goes to the new entry
    Click();
    // The rows build on each other. Empty gives 0 + 2 = 2, "a" gives 10 + 2 = 12, "ab" gives 22.
    // One Left returns to 12, five more stop at the start with 2, and 'c' typed there makes "cab"
    // with the caret behind the 'c', at 12.
    const struct
    {
        const wchar_t* typed;
        int lefts;
        float x;
    } cases[] = {{L"", 0, 2}, {L"a", 0, 12}, {L"b", 0, 22}, {L"", 1, 12}, {L"", 5, 2}, {L"c", 0, 12}};
    for (const auto& c : cases)
    {
        Type(c.typed);
        for (int i = 0; i < c.lefts; ++i)
            Press(CInputTextWidget::kKeyLeft);
        input->UpdateCaret();
        EXPECT_FLOAT_EQ(input->GetCaretWidget()->GetPosition().x, c.x) << TVZ::WideToUtf8(input->GetText());
        EXPECT_FLOAT_EQ(input->GetCaretWidget()->GetPosition().y, input->GetTextWidget()->GetPosition().y);
    }
    EXPECT_EQ(input->GetText(), L"cab");
}

TEST_F(InputTextTest, CaretBlinksWhileFocused)
{
    const float quarter = kBlink / 4; // four updates per toggle
    m_Input->Update(quarter);
    EXPECT_FALSE(m_Input->IsCaretShown()) << "no caret without the focus";
    Click();
    Type(L"a"); // an edit shows the caret for a full 0.7 s
    EXPECT_TRUE(m_Input->IsCaretShown());
    // An exact comparison is right here, because an edit sets the timer anew instead of adding to
    // what was left.
    EXPECT_EQ(m_Input->GetBlinkTimer(), kBlink);
    std::string seen;
    for (int i = 0; i < 12; ++i)
    {
        m_Input->Update(quarter);
        seen += m_Input->IsCaretShown() ? '|' : '.';
    }
    // Updates 4, 8 and 12 toggle the caret. The first run shows three bars and not four, because
    // the fourth update already hides it.
    EXPECT_EQ(seen, "|||....||||.");
    EXPECT_EQ(m_Input->GetCaretWidget()->IsVisible(), m_Input->IsCaretShown());
    // The loop ended with the caret hidden, so this proves that a mere caret move also shows it
    // and restarts the full period.
    Press(CInputTextWidget::kKeyLeft);
    EXPECT_TRUE(m_Input->IsCaretShown());
    EXPECT_EQ(m_Input->GetBlinkTimer(), kBlink);
}

// A character typed while the entry had no focus is not inserted by a later key that types
// nothing (Shift, F1).
TEST_F(InputTextTest, AStaleCharacterIsNotInserted)
{
    // Unfocused, the entry lets the key pass, but the 'x' has been put into the input state. Shift
    // after the click sets no character of its own, so it would insert that 'x' if it were still
    // waiting.
    EXPECT_EQ(Press(0x58, L'x'), RC_CONTINUE);
    Click();
    EXPECT_EQ(Press(kKeyShift), RC_CONTINUE);
    EXPECT_EQ(m_Input->GetText(), L"");
    // Refused characters do not linger either.
    Press(0x31, L'!');
    Press(kKeyF1);
    EXPECT_EQ(m_Input->GetText(), L"");
    // Dropping old characters must not cost the entry a new one.
    Type(L"y");
    EXPECT_EQ(m_Input->GetText(), L"y");
}

TEST_F(InputTextTest, TextSetFromOutsideKeepsTheCaretInside)
{
    Click();
    Type(L"abcdef");
    // The caret stood at 6, beyond the new text. The 'z' landing at the end shows that it was
    // pulled back to 2; after the empty text it has to be 0, where both deleting keys find
    // nothing.
    m_Input->SetText(L"ab");
    Type(L"z");
    EXPECT_EQ(m_Input->GetText(), L"abz");
    m_Input->SetText(L"");
    Press(CInputTextWidget::kKeyBackspace);
    Press(CInputTextWidget::kKeyDelete);
    EXPECT_EQ(m_Input->GetText(), L"");
    EXPECT_EQ(m_Input->GetCaret(), 0);
}

TEST_F(InputTextTest, LayoutAttributes)
{
    pugi::xml_document strings;
    ASSERT_TRUE(strings.load_string(R"(<strings_file version="TVQ">
        <languages><language name="en"/></languages>
        <strings><s key="name_letters" en="xyz"/></strings></strings_file>)"));
    // The strings and the language have to be in place before the entry loads, since its mask
    // starts with '#' and is looked up by name: "#name_letters" becomes "xyz".
    m_App.App().GetStrings().LoadStringsXml(strings.document_element());
    m_App.App().GetStrings().SetLanguage("en");

    CInputTextWidget* masked =
        LoadInput(R"(<object type="input_text" font="sans_20" max_symbols="010" mask="#name_letters"/>)");
    EXPECT_EQ(masked->GetMaxSymbols(), 8) << "C integer rules: 010 is octal";
    EXPECT_EQ(masked->GetMask(), L"xyz");
    // These stop the test on null, as the widgets are dereferenced below.
    ASSERT_NE(masked->GetTextWidget(), nullptr);
    ASSERT_NE(masked->GetCaretWidget(), nullptr);
    EXPECT_FALSE(masked->GetCaretWidget()->IsVisible());

    CInputTextWidget* literal = LoadInput(R"(<object type="input_text" mask="абв" max_symbols="0x20" hot_spot="HS_ML"/>)");
    EXPECT_EQ(literal->GetMask(), L"абв");
    EXPECT_EQ(literal->GetMaxSymbols(), 32);
    EXPECT_EQ(literal->GetTextWidget(), nullptr) << "no font, no text widgets";
    // Without text widgets the entry still takes characters.
    literal->OnMouseUp(Vector(5, 0), 0);
    // The layout gave no size. At 10 x 10 the point (5, 0) lies within the entry, so the next
    // release focuses it.
    literal->SetSize(Vector(10, 10));
    literal->OnMouseUp(Vector(5, 0), 0);
    EXPECT_TRUE(literal->IsFocused());
    // The key goes through the root, yet only this entry has been clicked, so the others let it
    // pass. The character is in the mask "абв".
    Press(0x41, L'б');
    EXPECT_EQ(literal->GetText(), L"б");

    // The text widget takes the entry's hot spot as its anchor and hot spot.
    CInputTextWidget* left = LoadInput(R"(<object type="input_text" font="sans_20" hot_spot="HS_ML"/>)");
    EXPECT_EQ(left->GetTextWidget()->GetHotSpot(), HS_ML);
    EXPECT_EQ(left->GetTextWidget()->GetAnchor(), HS_ML);
}
