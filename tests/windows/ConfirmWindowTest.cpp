// The game's message box: which answer runs which callback (Escape counts as no), the answers
// each mode shows, a new setup replacing the former callbacks, a callback that asks again at
// once, and the text that is shrunk to fit its panel.
#include "MenuWindows.h"

#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

#include <string>

using namespace TVZ::tarvel::ui;

namespace
{
class ConfirmWindowTest : public MenuWindows
{
protected:
    CConfirmWindow& Box() { return *CKeptWindow<CConfirmWindow>::GetOrCreate(); }
    // Sets the box up with callbacks that write down "yes" or "no", shows it and answers.
    std::string Answer(int mode, int answer, bool withCallbacks = true)
    {
        // The callbacks append, so one that ran twice would show as "yesyes". They hold this local
        // by reference and therefore have to run before the function returns.
        std::string ran;
        CConfirmWindow& box = Box();
        if (withCallbacks)
            box.Setup(mode, [&ran] { ran += "yes"; }, [&ran] { ran += "no"; });
        else
            box.Setup(mode, nullptr, nullptr);
        box.SetTexts("dialog_exit_title", "dialog_exit_text");
        Open(box);
        EXPECT_TRUE(box.IsShown());
        // A negative answer closes the box by Escape instead of a button.
        if (answer < 0)
            box.OnKeyUp(KEY_ESCAPE);
        else
            Click(box, answer);
        // Time for the box to finish closing; the callback runs at the end of that, not at the
        // click.
        world.Frames(0.3f);
        EXPECT_FALSE(box.IsShown());
        EXPECT_EQ(box.GetParent(), nullptr); // it leaves once closed
        return ran;
    }
};
} // namespace

TEST_F(ConfirmWindowTest, EachAnswerRunsItsCallbackOnceTheBoxHasClosed)
{
    struct Case
    {
        int mode;
        int answer; // the button clicked; -1: closed by Escape
        const char* ran;
    };
    // The single answer runs the first callback, the one that is "yes" in the other mode, while
    // Escape runs the second in both modes, even where no "no" button is shown.
    const Case cases[] = {
        {CConfirmWindow::MODE_YES_NO, CConfirmWindow::TAG_YES, "yes"},
        {CConfirmWindow::MODE_YES_NO, CConfirmWindow::TAG_NO, "no"},
        {CConfirmWindow::MODE_YES_NO, -1, "no"},
        {CConfirmWindow::MODE_ONE_ANSWER, CConfirmWindow::TAG_SINGLE, "yes"},
        {CConfirmWindow::MODE_ONE_ANSWER, -1, "no"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Answer(c.mode, c.answer), c.ran) << c.mode << " " << c.answer;
    // Without callbacks the single answer only closes the box.
    EXPECT_EQ(Answer(CConfirmWindow::MODE_ONE_ANSWER, CConfirmWindow::TAG_SINGLE, false), "");
}

TEST_F(ConfirmWindowTest, AModeShowsItsOwnAnswersOnly)
{
    struct Case
    {
        int mode;
        bool single, yes, no;
    };
    // Mode 2 is neither of the two kinds and shows no button at all.
    const Case cases[] = {{0, true, false, false}, {1, false, true, true}, {2, false, false, false}};
    CConfirmWindow& box = Box();
    for (const Case& c : cases)
    {
        // The box is never opened here: Setup alone has to switch the buttons, also when it
        // follows a setup for another mode.
        box.Setup(c.mode, nullptr, nullptr);
        // In the same order as the tags below, since one index reads both.
        const bool expected[] = {c.single, c.yes, c.no};
        const int tags[] = {CConfirmWindow::TAG_SINGLE, CConfirmWindow::TAG_YES, CConfirmWindow::TAG_NO};
        for (int i = 0; i < 3; ++i)
        {
            CBaseWidget* button = box.GetChildByTag(tags[i], true);
            // A button's label is a widget of its own, tagged 200 above the button, so it has to
            // be hidden separately.
            CBaseWidget* label = box.GetChildByTag(tags[i] + 200, true);
            ASSERT_NE(button, nullptr);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(button->IsVisible(), expected[i]) << c.mode << " " << tags[i];
            // A hidden button is disabled as well, so that visibility and input change together.
            EXPECT_EQ(button->IsDisabled(), !expected[i]) << c.mode << " " << tags[i];
            EXPECT_EQ(label->IsVisible(), expected[i]) << c.mode << " " << tags[i];
        }
    }
}

TEST_F(ConfirmWindowTest, ANewSetupReplacesBothCallbacks)
{
    // One round for each callback, as replacing only one of them would pass a test of the other.
    const std::pair<int, const char*> answers[] = {{CConfirmWindow::TAG_YES, "second yes"}, {-1, "second no"}};
    for (const auto& [answer, expected] : answers)
    {
        std::string ran;
        CConfirmWindow& box = Box();
        box.Setup(CConfirmWindow::MODE_YES_NO, [&ran] { ran += "first yes"; }, [&ran] { ran += "first no"; });
        // The box has not been shown between the two setups. Had the second added to the first,
        // the text would read "first yessecond yes".
        box.Setup(CConfirmWindow::MODE_YES_NO, [&ran] { ran += "second yes"; }, [&ran] { ran += "second no"; });
        Open(box);
        if (answer < 0)
            box.OnKeyUp(KEY_ESCAPE);
        else
            Click(box, answer);
        world.Frames(0.3f);
        EXPECT_EQ(ran, expected);
    }
}

TEST_F(ConfirmWindowTest, ACallbackMayAskTheNextQuestionAtOnce)
{
    CConfirmWindow& box = Box();
    // A second parent, to tell the reopened box from one that stayed where it was.
    CBaseWidget* second = TVZ::tarvel::Create<CBaseWidget>();
    host->AddChild(second);
    world.Frames(0.02f);
    bool secondAnswered = false;
    // This callback calls Setup on the box that is running it and so replaces itself in mid-run.
    // The box must keep the running one alive until it returns, and afterwards must not clear the
    // new callbacks or finish the old closing.
    box.Setup(CConfirmWindow::MODE_ONE_ANSWER,
              [&] {
                  box.Setup(CConfirmWindow::MODE_YES_NO, [&] { secondAnswered = true; }, nullptr);
                  box.SetTexts("dialog_delete_player_title", "dialog_delete_player_text");
                  // Moved before Show, so the new question appears under its new parent.
                  CGameWindow::MoveUnder(&box, second);
                  box.Show();
              },
              nullptr);
    Open(box);
    Click(box, CConfirmWindow::TAG_SINGLE);
    // The same 0.3 s after which an ordinary answer leaves the box hidden and without a parent.
    world.Frames(0.3f);
    EXPECT_TRUE(box.IsShown()) << "the second question stays";
    EXPECT_EQ(box.GetParent(), second);
    EXPECT_EQ(box.GetMode(), CConfirmWindow::MODE_YES_NO);
    EXPECT_EQ(ShownMessage(), TVZ::tarvel::ui::CWidgetServices::GetText("dialog_delete_player_title"));
    // The new callback has to work too, not just the look of the second question.
    Click(box, CConfirmWindow::TAG_YES);
    world.Frames(0.3f);
    EXPECT_TRUE(secondAnswered);
}

TEST_F(ConfirmWindowTest, AWideTextIsShrunkToFitItsPanel)
{
    // A box whose text does not wrap, so that a long one is wider than the panel.
    world.UseOwnLevels();
    // Written before Box() creates the window, which reads its layout then. The container 300 wide
    // is the panel the text has to fit.
    world.WriteData(CConfirmWindow::LAYOUT, R"(<dialog is_modal="true" width="480" height="250">
      <object type="container" tag="200" width="300" height="100"/>
      <object type="text" tag="400" font="sans_20" text=""/>
      <object type="text" tag="401" font="sans_20" text=""/>
      <object type="button" tag="100" texture="images/windows/button"/>
      <object type="button" tag="101" texture="images/windows/button"/>
      <object type="button" tag="102" texture="images/windows/button"/>
    </dialog>)");
    CConfirmWindow& box = Box();
    auto* text = dynamic_cast<CTextWidget*>(box.GetChildByTag(CConfirmWindow::TAG_TEXT, true));
    ASSERT_NE(text, nullptr);
    box.SetWideTexts(L"Title", L"A message far too long for the panel of this little box");
    const float wide = text->GetSize().x;
    // Makes sure the text really is too wide, or the next checks would prove nothing.
    ASSERT_GT(wide, 300.0f);
    // The size is the unscaled width. A text 600 wide would get 300 / 600 x 0.8 = 0.4 and be drawn
    // 240 wide, which leaves a margin in the panel.
    EXPECT_NEAR(text->GetScale().x, 300.0f / wide * 0.8f, 1e-4f);
    // Both axes take the same factor, so the letters keep their proportions.
    EXPECT_NEAR(text->GetScale().y, 300.0f / wide * 0.8f, 1e-4f);
    box.SetWideTexts(L"Title", L"Short");
    EXPECT_LT(text->GetSize().x, 300.0f);
    // A text that fits gets the plain 0.9; the small scale of the text before it must not linger.
    EXPECT_FLOAT_EQ(text->GetScale().x, 0.9f);
    box.SetTexts("dialog_exit_title", "dialog_duplicate_name_text");
    EXPECT_FLOAT_EQ(text->GetScale().x, 0.9f) << "texts by key are drawn at 0.9 whatever their width";
}
