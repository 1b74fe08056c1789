// The pause and win windows of a level: their buttons, the questions the pause window asks, what
// the game scene does once they close, and the stars that fly into the win window.
#include "../SceneFixture.h"

#include "core/Random.h"
#include "particles/EmmiterWidget.h"
#include "play/InfoPanel.h"
#include "play/windows/PauseWindow.h"
#include "play/windows/WinWindow.h"
#include "ui/ButtonWidget.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"
#include "windows/OptionsWindow.h"
#include "windows/StrategyGuideWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace TVZ::tarvel::ui;

namespace
{
// This is the Windows virtual-key code of Escape, handed straight to the OnKeyUp of the windows
// under test.
constexpr int KEY_ESCAPE = 0x1B;

// Each test starts with level 3 open and begun. Clicks and keys go straight to handlers, so no
// mouse position or hit test takes part. Time moves on when a test runs frames, which is why
// closing a window is followed by a short wait before its state is read.
class PauseWinWindowsTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        scene = &Open(3);
        Begin(*scene);
    }
    // The handler is looked up by tag through all descendants and called directly. An ASSERT that
    // fails in here leaves this helper but not the calling test, so the tests check the effect of
    // the click as well.
    static void Click(CBaseWidget& window, int tag)
    {
        auto* button = dynamic_cast<CButtonWidget*>(window.GetChildByTag(tag, true));
        ASSERT_NE(button, nullptr) << tag;
        ASSERT_TRUE(button->m_ClickHandler) << tag;
        button->m_ClickHandler(button, ButtonEvent_ClickedDisabled); // only a normal click acts
        button->m_ClickHandler(button, ButtonEvent_Clicked);
    }
    // Whether the scene asked for a new scene (restart or next) or to leave within a second.
    bool Requested(bool exit)
    {
        // With exit false the old scene is compared by address and not dereferenced, so this works
        // even after the world has moved on to another scene. With exit true the scene must still
        // exist, since its flag is read.
        return world.FramesUntil([&] { return exit ? scene->HasExitRequest() : GameWorld::CurrentScene() != scene; }, 1.0f);
    }
    // Counts exact name matches since the record was last cleared, so a test that wants the sounds
    // of one step clears world.sounds first.
    int Count(const std::string& sound) const
    {
        return static_cast<int>(std::count(world.sounds.begin(), world.sounds.end(), sound));
    }

    // Set once in SetUp and not updated when the world changes scenes. After a restart it is good
    // for comparing addresses, and the new scene has to be fetched from GameWorld.
    CSceneDuskhollow* scene = nullptr;
};
} // namespace

// All cases share one scene, so each must leave the level running for the next. The one that
// really leaves comes last and ends the loop. A confirmed restart replaces the scene and therefore
// has a test of its own.
TEST_F(PauseWinWindowsTest, ThePauseWindowAsksBeforeItRestartsOrLeaves)
{
    CPauseWindow& pause = *scene->GetPauseWindow();
    struct Case
    {
        int button;        // of the pause window
        // Not read for the continue button, which closes the pause window without a question.
        int answer;        // of the question (-1: closed by Escape)
        bool stillOpen;    // the pause window after the answer
        // The loop compares this with "exit" alone; any other text leads to the checks that the
        // scene asked for nothing.
        const char* then;  // "" nothing, "restart", "exit"
    };
    const Case cases[] = {
        {CPauseWindow::TAG_CONTINUE, 0, false, ""},
        {CPauseWindow::TAG_RESTART, CConfirmWindow::TAG_NO, true, ""},
        {CPauseWindow::TAG_RESTART, -1, true, ""},
        {CPauseWindow::TAG_EXIT, CConfirmWindow::TAG_NO, true, ""},
        {CPauseWindow::TAG_EXIT, CConfirmWindow::TAG_YES, false, "exit"},
    };
    for (const Case& c : cases)
    {
        scene->ShowPauseWindow();
        world.Frames(0.3f);
        ASSERT_TRUE(pause.IsShown());
        // The result is back to continue at each opening, so an answer from an earlier round
        // cannot be carried out later.
        EXPECT_EQ(pause.GetResult(), CPauseWindow::RESULT_CONTINUE);
        Click(pause, c.button);
        world.Frames(0.3f);
        if (c.button != CPauseWindow::TAG_CONTINUE)
        {
            CConfirmWindow* question = CKeptWindow<CConfirmWindow>::Get();
            ASSERT_NE(question, nullptr);
            // The question hangs under the pause window while it is open, which puts it over the
            // window that asked.
            EXPECT_EQ(question->GetParent(), &pause);
            EXPECT_TRUE(question->IsShown());
            EXPECT_EQ(question->GetMode(), CConfirmWindow::MODE_YES_NO);
            // Escape counts as a no: the restart case closed this way expects the pause window
            // still open and no request, just like TAG_NO.
            if (c.answer < 0)
                question->OnKeyUp(KEY_ESCAPE);
            else
                Click(*question, c.answer);
            world.Frames(0.3f);
            EXPECT_EQ(question->GetParent(), nullptr); // it left once closed
        }
        EXPECT_EQ(pause.IsShown(), c.stillOpen) << c.button << " " << c.answer;
        if (std::string(c.then) == "exit")
        {
            EXPECT_TRUE(Requested(true));
            // The scene has been asked to leave, so the checks for a level that goes on no longer
            // apply.
            break;
        }
        EXPECT_FALSE(scene->HasStartRequest());
        EXPECT_FALSE(scene->HasExitRequest());
        // After a refused question the pause window is still up. It has to be closed here so that
        // the next round opens it from the closed state.
        if (pause.IsShown())
        {
            pause.OnKeyUp(KEY_ESCAPE); // Escape closes it and the level goes on
            world.Frames(0.3f);
            EXPECT_FALSE(pause.IsShown());
            EXPECT_EQ(pause.GetResult(), CPauseWindow::RESULT_CONTINUE);
        }
        EXPECT_EQ(pause.GetParent(), scene->GetLayout().GetWindowLayer()); // the window stays for the next time
    }
}

TEST_F(PauseWinWindowsTest, RestartingFromThePausePlaysTheLevelAgain)
{
    CPauseWindow& pause = *scene->GetPauseWindow();
    scene->ShowPauseWindow();
    world.Frames(0.3f);
    Click(pause, CPauseWindow::TAG_RESTART);
    world.Frames(0.3f);
    Click(*CKeptWindow<CConfirmWindow>::Get(), CConfirmWindow::TAG_YES);
    // From here on the old scene is replaced, and the test continues with the one taken from
    // GameWorld.
    ASSERT_TRUE(Requested(false));
    auto* again = dynamic_cast<CSceneDuskhollow*>(GameWorld::CurrentScene());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetLevel(), 3);
    // In the new level the kept window pauses afresh: closed with Escape, the level goes on.
    Ready(*again);
    Begin(*again);
    // The same window object serves both scenes, so the restart chosen in the old level could
    // linger in it. The checks below show that it does not.
    ASSERT_EQ(again->GetPauseWindow(), &pause);
    again->ShowPauseWindow();
    world.Frames(0.3f);
    ASSERT_TRUE(pause.IsShown());
    EXPECT_EQ(pause.GetResult(), CPauseWindow::RESULT_CONTINUE);
    pause.OnKeyUp(KEY_ESCAPE);
    // Longer than the usual wait, to give a leftover restart or exit request time to show.
    world.Frames(0.5f);
    EXPECT_FALSE(pause.IsShown());
    EXPECT_FALSE(again->HasStartRequest());
    EXPECT_FALSE(again->HasExitRequest());
    EXPECT_EQ(GameWorld::CurrentScene(), again);
}

TEST_F(PauseWinWindowsTest, ALayoutWithTheOptionsAndTheGuideOpensThem)
{
    // Tags 100 to 104 cover the five buttons, including the options and guide ones clicked below.
    // The layout is written before the new window is created, so that window is built from it.
    world.WriteData(CPauseWindow::LAYOUT,
                    "<pause is_modal='true'>"
                    "<object type='button' tag='100' texture='images/windows/button'/>"
                    "<object type='button' tag='101' texture='images/windows/button'/>"
                    "<object type='button' tag='102' texture='images/windows/button'/>"
                    "<object type='button' tag='103' texture='images/windows/button'/>"
                    "<object type='button' tag='104' texture='images/windows/button'/>"
                    "</pause>");
    // A second pause window beside the scene's own, which was made before this layout was written.
    // It is put into the window layer by hand.
    CPauseWindow* pause = TVZ::tarvel::Create<CPauseWindow>();
    scene->GetLayout().GetWindowLayer()->AddChild(pause);
    pause->Show();
    Click(*pause, CPauseWindow::TAG_OPTIONS);
    COptionsWindow* options = CKeptWindow<COptionsWindow>::Get();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->GetParent(), pause);
    EXPECT_TRUE(options->IsShown());
    Click(*pause, CPauseWindow::TAG_GUIDE);
    // GetOrCreate needs no null check, and the parent test that follows shows that the click put
    // the guide over this window.
    CStrategyGuideWindow* guide = CKeptWindow<CStrategyGuideWindow>::GetOrCreate();
    EXPECT_EQ(guide->GetParent(), pause);
    EXPECT_TRUE(guide->IsShown());
    // The guide opens at the level being played, 3 from SetUp, and in the main chapter.
    EXPECT_EQ(guide->GetSelectedLevel(), 3);
    EXPECT_FALSE(guide->IsBonusChapterSelected());
    // The test made this window outside the scene's care, so it also takes it down: persistence is
    // switched off first, then the window is destroyed.
    pause->SetPersistent(false);
    pause->Destroy();
}

// One open window runs through 0, 1, 2 and 3 stars, so ShowStars has to undo the end state of the
// round before: stars that rest opaque at normal size must be transparent and large again.
TEST_F(PauseWinWindowsTest, TheWinWindowFliesInTheEarnedStars)
{
    CWinWindow& win = *scene->GetWinWindow();
    scene->GetLayout().GetWindowLayer()->BringChildToFront(&win);
    win.Show();
    EXPECT_FALSE(win.GetCloseOnEsc());
    EXPECT_EQ(win.GetOpenSound(), "game_win_window");
    for (int stars = 0; stars <= 3; ++stars)
    {
        // Cleared for each round, so the counts below belong to this number of stars alone.
        world.sounds.clear();
        win.ShowStars(stars);
        for (int i = 0; i < CWinWindow::STARS; ++i)
        {
            EXPECT_EQ(win.GetStar(i)->IsVisible(), i < stars) << stars << " " << i;
            EXPECT_EQ(win.GetTrail(i)->IsVisible(), i < stars) << stars << " " << i;
        }
        // The stars start one after another, 0.6 s apart, each with its sound and trail.
        for (int i = 0; i < stars; ++i)
        {
            // Read before any frame runs: an earned star starts fully transparent at three times
            // its size and later fades in while shrinking to 1.
            EXPECT_EQ(win.GetStar(i)->GetColor().GetA(), 0u);
            EXPECT_EQ(win.GetStar(i)->GetScale().x, 3.0f);
        }
        // At 0.1 s the first star has started and the second, due at 0.6 s, has not. With no stars
        // the minimum gives 0 sounds.
        world.Frames(0.1f);
        EXPECT_EQ(Count("game_win_star"), std::min(stars, 1));
        if (stars >= 2)
        {
            EXPECT_FALSE(win.GetTrail(0)->IsStopped());
            EXPECT_TRUE(win.GetTrail(1)->IsStopped());
            // This makes 0.7 s in all: past the second start at 0.6 s and before the third at 1.2
            // s, so two sounds are right for both two and three stars.
            world.Frames(0.6f);
            // The next star takes over the sparkle.
            EXPECT_EQ(Count("game_win_star"), 2);
            EXPECT_TRUE(win.GetTrail(0)->IsStopped());
            EXPECT_FALSE(win.GetTrail(1)->IsStopped());
        }
        // Long enough for the third star, which starts at 1.2 s, to finish its flight.
        world.Frames(3.0f);
        EXPECT_EQ(Count("game_win_star"), stars);
        for (int i = 0; i < stars; ++i)
        {
            // The position is compared exactly: a star must end on its place and not merely near
            // it.
            EXPECT_EQ(win.GetStar(i)->GetPosition(), win.GetPlace(i)) << i;
            EXPECT_EQ(win.GetStar(i)->GetColor().GetA(), 255u) << i;
            EXPECT_FLOAT_EQ(win.GetStar(i)->GetScale().x, 1.0f) << i;
            EXPECT_TRUE(win.GetTrail(i)->IsStopped()) << i;
        }
    }
    // Escape leaves it open; its buttons replay or go on.
    win.OnKeyUp(KEY_ESCAPE);
    EXPECT_TRUE(win.IsShown());
    Click(win, CWinWindow::TAG_NEXT);
    // The next button opens a new scene one level on, from 3 to 4.
    ASSERT_TRUE(Requested(false));
    EXPECT_EQ(dynamic_cast<CSceneDuskhollow*>(GameWorld::CurrentScene())->GetLevel(), 4);
}

// The start point is random, so fixed seeds make the run repeatable, and 199 of them give both
// sides a chance to come up.
TEST_F(PauseWinWindowsTest, StarsStartOnEitherSideAboveTheirPlaces)
{
    bool left = false, right = false;
    const TVZ::Vector place(10.0f, 20.0f, 0.0f);
    for (unsigned seed = 1; seed < 200; ++seed)
    {
        TVZ::SRand(seed);
        // Filled by DrawStartPoint with the horizontal distance it drew.
        float distance = 0.0f;
        const TVZ::Vector start = CWinWindow::DrawStartPoint(place, distance);
        EXPECT_GE(distance, 200.0f);
        EXPECT_LE(distance, 350.0f);
        // The distance is purely sideways. For the place (10, 20), x lies between -340 and -190 or
        // between 210 and 360.
        EXPECT_FLOAT_EQ(std::abs(start.x - place.x), distance);
        // Y grows downwards, so a start above the place has the smaller y: here between -330 and
        // -230.
        EXPECT_GE(place.y - start.y, 250.0f);
        EXPECT_LE(place.y - start.y, 350.0f);
        (start.x < place.x ? left : right) = true;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

TEST_F(PauseWinWindowsTest, ReplayingFromTheWinWindowPlaysTheSameLevel)
{
    CWinWindow& win = *scene->GetWinWindow();
    // Shown directly, without playing the level to its end; the replay button needs no stars.
    win.Show();
    Click(win, CWinWindow::TAG_REPLAY);
    ASSERT_TRUE(Requested(false));
    EXPECT_EQ(dynamic_cast<CSceneDuskhollow*>(GameWorld::CurrentScene())->GetLevel(), 3);
}

TEST_F(PauseWinWindowsTest, ThePauseWindowOpensTheOptionsOverItself)
{
    CPauseWindow& pause = *scene->GetPauseWindow();
    scene->ShowPauseWindow();
    world.Frames(0.3f);
    Click(pause, CPauseWindow::TAG_OPTIONS);
    world.Frames(0.3f);
    COptionsWindow* options = CKeptWindow<COptionsWindow>::Get();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->IsShown());
    EXPECT_EQ(options->GetParent(), &pause);
    options->OnKeyUp(KEY_ESCAPE);
    world.Frames(0.3f);
    EXPECT_FALSE(options->IsShown());
    // Once closed, the options window leaves the pause window but still exists, so its pointer can
    // be read here.
    EXPECT_EQ(options->GetParent(), nullptr);
    EXPECT_TRUE(pause.IsShown()) << "closing the options leaves the level paused";
    EXPECT_EQ(pause.GetResult(), CPauseWindow::RESULT_CONTINUE);
}
