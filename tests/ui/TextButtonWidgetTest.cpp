/*
 * Drives a text button with mouse positions and checks its state, colours, underline, sound and
 * events. SetUp registers the font and the one text before the button's layout is applied, since
 * that layout refers to both by name. Mouse calls go to the root, so a hit has to pass through the
 * parent's position and scale. Results are read from the button, from the recorded draws, and from
 * the event counter and sound list that clicks add to.
 */
#include "FixedFont.h"
#include "VisualFixture.h"

#include "ui/TextButtonWidget.h"
#include "ui/TextWidget.h"

#include <algorithm>

using namespace TVZ;
using namespace TVZ::tarvel::ui;

class TextButtonWidgetTest : public VisualTest
{
protected:
    void SetUp() override
    {
        VisualTest::SetUp();
        fonts.m_Fonts["test"] = MakeFixedFont();
        WriteFilledPng("fonts/test.png", 64, 64);
        LoadTexts(R"(<strings version="TVQ">
  <languages><language name="en"/></languages>
  <strings><s key="menu_play" en="Play"/></strings>
</strings>)");

        // A parent at (100, 50) scaled by 2; the button spans 120 x 60 about that point.
        root = Make<CBaseWidget>();
        root->SetCatchTouch(true);
        root->SetPosition(Vector(100, 50));
        root->SetScaleOne(2.0f);
        button = TVZ::tarvel::Create<CTextButtonWidget>();
        Apply(*button, R"(<object type="text_button" font="test" text="menu_play" width="60" height="30"
            color_normal="#FFFFFFFF" color_over="#FFFFFF00" color_clicked="#FFFF0000" color_disabled="#FF808080"/>)");
        root->AddChild(button);
        // Counts event 0 separately from the click handler, so a test can tell the two
        // notifications apart.
        button->AddEventListener(0, [this](const SDispatcherEvent& e) {
            EXPECT_EQ(e.sender, button);
            ++events;
        });
    }

    // Untextured quads of a draw: the underline.
    std::vector<const SVertex*> Lines(const std::vector<RecordedDraw>& draws)
    {
        // An entry points at the first of a quad's four vertices, so indices 0 to 3 on it reach
        // the corners. The pointers lead into the draws passed in and are good only while those
        // vertices exist.
        std::vector<const SVertex*> lines;
        for (const RecordedDraw& draw : draws)
            if (draw.texture == nullptr)
                for (int q = 0; q < draw.Quads(); ++q)
                    lines.push_back(&draw.vertices[static_cast<size_t>(q * 4)]);
        return lines;
    }

    CBaseWidget* root = nullptr;
    CTextButtonWidget* button = nullptr;
    int events = 0;
};

TEST_F(TextButtonWidgetTest, HoverShowsTheOverColourAndTheUnderline)
{
    EXPECT_EQ(button->GetCurrent()->GetText(), L"Play");
    EXPECT_TRUE(Lines(DrawTree(*root)).empty());

    // On screen the button covers x 40 to 160 and y 20 to 80, so this point is its centre and
    // (500, 500), used below, is well outside.
    root->OnMouseMove(Vector(100, 50));
    ASSERT_EQ(button->GetState(), CTextButtonWidget::STATE_OVER);
    EXPECT_TRUE(button->GetCurrent()->IsVisible());
    EXPECT_FALSE(button->GetStateText(CTextButtonWidget::STATE_NORMAL)->IsVisible());
    EXPECT_EQ(button->GetCurrent()->GetColor().GetPackedColor(), 0xFFFFFF00u);

    const std::vector<const SVertex*> lines = Lines(DrawTree(*root));
    ASSERT_EQ(lines.size(), 1u);
    // The normal text is 40 x 20 with its pivot at its centre; the line runs at
    // y = 8 * 2 + 20 under its top, mapped through the scale of 2: from (60, 102) to (140, 102),
    // four units thick on each side, in the over colour.
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    // Minimum and maximum make the check independent of the corner order. The text's top is at
    // -10, so the line lies at -10 + 36 = 26, and 50 + 26 * 2 = 102 on screen, give or take 4.
    for (int i = 0; i < 4; ++i)
    {
        x0 = std::min(x0, lines[0][i].x);
        x1 = std::max(x1, lines[0][i].x);
        y0 = std::min(y0, lines[0][i].y);
        y1 = std::max(y1, lines[0][i].y);
        EXPECT_EQ(lines[0][i].color, 0xFFFFFF00u);
    }
    EXPECT_FLOAT_EQ(x0, 60.0f);
    EXPECT_FLOAT_EQ(x1, 140.0f);
    EXPECT_FLOAT_EQ(y0, 98.0f);
    EXPECT_FLOAT_EQ(y1, 106.0f);

    // Pressed: the clicked colour, still underlined; leaving after the release removes both.
    root->OnMouseDown(Vector(100, 50), 0);
    EXPECT_EQ(button->GetCurrent()->GetColor().GetPackedColor(), 0xFFFF0000u);
    ASSERT_EQ(Lines(DrawTree(*root)).size(), 1u);
    EXPECT_EQ(Lines(DrawTree(*root))[0]->color, 0xFFFF0000u);
    root->OnMouseUp(Vector(100, 50), 0);
    // The release left the pointer over the button; this move is what ends the hover.
    root->OnMouseMove(Vector(500, 500));
    EXPECT_EQ(button->GetState(), CTextButtonWidget::STATE_NORMAL);
    EXPECT_TRUE(Lines(DrawTree(*root)).empty());

    button->SetUnderlined(false);
    root->OnMouseMove(Vector(100, 50));
    EXPECT_TRUE(Lines(DrawTree(*root)).empty());
}

TEST_F(TextButtonWidgetTest, SoundOnlyWithAHandlerEventAlways)
{
    // A whole click that ends outside the button, so the next one starts with a fresh hover.
    auto click = [this] {
        root->OnMouseMove(Vector(100, 50));
        root->OnMouseDown(Vector(100, 50), 0);
        root->OnMouseUp(Vector(100, 50), 0);
        root->OnMouseMove(Vector(500, 500));
    };
    click();
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(events, 1);

    std::vector<int> calls;
    // The vector is captured by reference, so no click may reach the button after this test body
    // ends. No sound was recorded before this click, so a size of 1 inside the handler proves the
    // order.
    button->m_ClickHandler = [&](CTextButtonWidget* b, CTextButtonWidget_EventType type) {
        EXPECT_EQ(b, button);
        // The sound comes first.
        EXPECT_EQ(sounds.size(), 1u);
        calls.push_back(type);
    };
    click();
    EXPECT_EQ(sounds, std::vector<std::string>{"button_click"});
    EXPECT_EQ(calls, std::vector<int>{0});
    EXPECT_EQ(events, 2);

    // Pressed, left and released outside: nothing.
    root->OnMouseMove(Vector(100, 50));
    root->OnMouseDown(Vector(100, 50), 0);
    root->OnMouseMove(Vector(500, 500));
    root->OnMouseUp(Vector(500, 500), 0);
    EXPECT_EQ(button->GetState(), CTextButtonWidget::STATE_NORMAL);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(events, 2);
}

TEST_F(TextButtonWidgetTest, DisabledTakesNoInput)
{
    std::vector<int> calls;
    button->m_ClickHandler = [&](CTextButtonWidget*, CTextButtonWidget_EventType type) { calls.push_back(type); };
    button->SetDisabled(true);
    EXPECT_EQ(button->GetState(), CTextButtonWidget::STATE_DISABLED);
    EXPECT_EQ(button->GetCurrent()->GetColor().GetPackedColor(), 0xFF808080u);
    root->OnMouseMove(Vector(100, 50));
    root->OnMouseDown(Vector(100, 50), 0);
    root->OnMouseUp(Vector(100, 50), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(events, 0);
    // The pointer was last sent to the button's centre, yet enabling gives the normal state: a
    // move made while disabled is not remembered as a hover.
    button->SetDisabled(false);
    EXPECT_EQ(button->GetState(), CTextButtonWidget::STATE_NORMAL);
}

TEST_F(TextButtonWidgetTest, MissingKeyShowsTheDefaultText)
{
    CTextButtonWidget* other = Make<CTextButtonWidget>();
    Apply(*other, R"(<object type="text_button" font="test" text="no_such_key" sound="chime" line_y="3"/>)");
    // Each state has its own text widget, so the fallback has to reach every one.
    for (int state = 0; state < CTextButtonWidget::STATE_COUNT; ++state)
        EXPECT_EQ(other->GetStateText(state)->GetText(), L"default_text");
    EXPECT_EQ(other->GetSound(), "chime");
    EXPECT_EQ(other->GetLineY(), 3.0f);
}
