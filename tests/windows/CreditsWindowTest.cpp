// The credits: the column that scrolls up from the bottom edge and starts again, the pictures
// that change in both frames (one picture or none in a frame is no trouble), the bonus chapter's
// notice shown once, the legal notice, and what closing does.
#include "MenuWindows.h"

#include "core/Random.h"
#include "render/RenderChangeType.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"
#include "windows/ConfirmWindow.h"
#include "windows/CreditsWindow.h"
#include "windows/KeptWindow.h"

#include <string>

using namespace TVZ::tarvel::ui;

namespace
{
// The lowest line 1200 below the column's top and 100 high: one pass is 100 + 1200 + 768 units,
// in 2068 / 768 x 30 s. The left frame has one picture, the right one none.
const char* const SMALL_CREDITS = R"(<credits is_modal="true" esc="true" width="1024" height="768">
  <object type="container" tag="300">
    <object type="container" width="10" height="40" y="300"/>
    <object type="container" width="10" height="100" y="1200"/>
    <object type="container" width="10" height="40" y="600"/>
  </object>
  <object type="container" tag="301">
    <object type="image" name="only" texture="images/credits/hill.png"/>
  </object>
  <object type="container" tag="302"/>
  <object type="text" tag="888" font="sans_20" text=""/>
  <object type="button" tag="400" texture="images/windows/button"/>
</credits>)";

class CreditsWindowTest : public MenuWindows
{
protected:
    CCreditsWindow& Window() { return *CKeptWindow<CCreditsWindow>::GetOrCreate(); }
    float ColumnY() { return Window().GetChildByTag(CCreditsWindow::TAG_LINES, true)->GetPosition().y; }
    // The pictures of a frame at full opacity and visible.
    int Lit(int frame)
    {
        int lit = 0;
        for (const CBaseWidget* picture : Window().GetChildByTag(CCreditsWindow::TAG_LEFT_FRAME + frame, true)->GetChildren())
            lit += picture->IsVisible() && picture->GetColor().GetA() == 255 ? 1 : 0;
        return lit;
    }
    int Queues()
    {
        int queues = 0;
        for (const CBaseWidget* child : Window().GetChildren())
            queues += dynamic_cast<const TVZ::tarvel::helpers::CActionQueue*>(child) && !child->IsDestroyed() ? 1 : 0;
        return queues;
    }
};
} // namespace

TEST_F(CreditsWindowTest, TheColumnScrollsUpFromTheBottomEdgeAndStartsAgain)
{
    world.UseOwnLevels();
    world.WriteData(CCreditsWindow::LAYOUT, SMALL_CREDITS);
    CCreditsWindow& credits = Window();
    CGameWindow::MoveUnder(&credits, host);
    credits.Show();
    EXPECT_FLOAT_EQ(ColumnY(), 768.0f);
    EXPECT_FLOAT_EQ(credits.GetScrollDistance(), 2068.0f);
    const float duration = 2068.0f / 768.0f * 30.0f;
    world.Frames(10.0f);
    EXPECT_NEAR(ColumnY(), 768.0f - 2068.0f * 10.0f / duration, 1.0f);
    world.Frames(duration - 10.0f - 1.0f);
    EXPECT_NEAR(ColumnY(), 768.0f - 2068.0f * (duration - 1.0f) / duration, 1.0f);
    world.Frames(1.5f);
    // (the frames' time steps add up to a few hundredths of a second over a pass)
    EXPECT_NEAR(ColumnY(), 768.0f - 2068.0f * 0.5f / duration, 4.0f) << "the next pass starts at the bottom";

    // Closed and opened again, the column starts from the bottom.
    credits.Hide();
    world.Frames(0.3f);
    CGameWindow::MoveUnder(&credits, host);
    credits.Show();
    EXPECT_FLOAT_EQ(ColumnY(), 768.0f);
}

TEST_F(CreditsWindowTest, AFrameWithOnePictureKeepsItAndOneWithoutStaysEmpty)
{
    world.UseOwnLevels();
    world.WriteData(CCreditsWindow::LAYOUT, SMALL_CREDITS);
    EXPECT_EQ(Window().GetPictureCount(0), 1);
    EXPECT_EQ(Window().GetPictureCount(1), 0);
    Open(Window());
    CBaseWidget* only = Window().GetChildByName("only", true);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(Window().GetCurrentPicture(0), only);
    EXPECT_EQ(Window().GetCurrentPicture(1), nullptr);
    for (int cycle = 0; cycle < 4; ++cycle)
    {
        world.Frames(5.5f);
        EXPECT_EQ(Lit(0), 1) << cycle;
        EXPECT_EQ(Window().GetCurrentPicture(0), only);
    }
}

TEST_F(CreditsWindowTest, EachFrameShowsOneRandomPictureAtATime)
{
    TVZ::SRand(7);
    Open(Window());
    ASSERT_GE(Window().GetPictureCount(0), 2);
    ASSERT_GE(Window().GetPictureCount(1), 2);
    world.Frames(0.1f);
    EXPECT_EQ(Lit(0), 0) << "the first pictures wait 0.2 s";
    world.Frames(0.5f);
    EXPECT_EQ(Lit(0), 1);
    EXPECT_EQ(Lit(1), 1);
    bool changed = false;
    CBaseWidget* first = Window().GetCurrentPicture(0);
    for (int cycle = 0; cycle < 12; ++cycle)
    {
        world.Frames(5.5f); // the same point of the next cycle, after its fades
        EXPECT_EQ(Lit(0), 1) << cycle;
        EXPECT_EQ(Lit(1), 1) << cycle;
        changed = changed || Window().GetCurrentPicture(0) != first;
        // The scroll and the running slideshow; the finished slideshows went.
        EXPECT_LE(Queues(), 2) << cycle;
    }
    EXPECT_TRUE(changed) << "in twelve draws of two pictures the left frame changed";
}

TEST_F(CreditsWindowTest, TheBonusChapterNoticeShowsOnce)
{
    world.Config().SetString("copyright_text", "\xC2\xA9 Test Works");
    Window().SetUnlockNoticePending(true);
    Open(Window());
    EXPECT_EQ(TextOf(Window(), CCreditsWindow::TAG_NOTICE), L"\u00A9 Test Works");
    CConfirmWindow* notice = CKeptWindow<CConfirmWindow>::Get();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsShown());
    EXPECT_EQ(notice->GetParent(), &Window());
    EXPECT_EQ(notice->GetMode(), CConfirmWindow::MODE_ONE_ANSWER);
    EXPECT_EQ(ShownMessage(), CWidgetServices::GetText("gv_unlock_title"));
    EXPECT_FALSE(Window().IsUnlockNoticePending());
    Click(*notice, CConfirmWindow::TAG_SINGLE);
    world.Frames(0.3f);
    Window().Hide();
    world.Frames(0.3f);
    Open(Window());
    EXPECT_FALSE(notice->IsShown());
    EXPECT_EQ(notice->GetParent(), nullptr);
}

TEST_F(CreditsWindowTest, ClosingSavesLeavesAndRunsTheCallbackOnce)
{
    MakePlayers(2, {L"Alda"});
    int closed = 0;
    Window().SetOnClosed([&closed] { ++closed; });
    Open(Window());
    EXPECT_FLOAT_EQ(Window().GetScale().x, 1.0f) << "shown at once, without an animation";
    RemoveSavedFile("player_0.dat");
    Click(Window(), CCreditsWindow::TAG_CLOSE);
    world.Frames(0.3f);
    EXPECT_EQ(Window().GetParent(), nullptr);
    EXPECT_FALSE(SavedFile("player_0.dat").empty());
    EXPECT_EQ(closed, 1);
    Open(Window());
    Window().OnKeyUp(KEY_ESCAPE);
    world.Frames(0.3f);
    EXPECT_EQ(closed, 1);
}

TEST_F(CreditsWindowTest, ADisplayChangeGivesTheWindowAndItsFramesTheScreensSize)
{
    Open(Window());
    display.screen = TVZ::Vector(1280.0f, 720.0f);
    Window().OnRenderChange(RENDER_CHANGE_AFTER_RESET);
    EXPECT_FLOAT_EQ(Window().GetSize().x, 1280.0f);
    EXPECT_FLOAT_EQ(Window().GetSize().y, 720.0f);
    for (int tag : {CCreditsWindow::TAG_LEFT_FRAME, CCreditsWindow::TAG_RIGHT_FRAME})
        EXPECT_FLOAT_EQ(Window().GetChildByTag(tag, true)->GetSize().x, 1280.0f) << tag;
}
