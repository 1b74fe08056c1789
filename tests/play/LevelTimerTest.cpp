// The level timer and the star rating: the limits of a balance time, the stars of a level time,
// the draining bar, the clock's text and when the clock runs.
#include "SceneFixture.h"

#include "play/GameBonusManager.h"
#include "play/LevelTimer.h"
#include "play/windows/TutorialWindow.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(LevelTimer, StarsOfALevelTime)
{
    const CLevelTimer::SStarLimits limits = CLevelTimer::GetStarLimits(70.0f);
    EXPECT_EQ(limits.t1, 70.0f);
    EXPECT_EQ(limits.t2, 85.0f);
    EXPECT_EQ(limits.t3, 100.0f);
    const CLevelTimer::SStarLimits none = CLevelTimer::GetStarLimits(0.0f);
    const struct
    {
        const CLevelTimer::SStarLimits& limits;
        float time;
        int stars;
    } cases[] = {
        {limits, 0.0f, 3},   {limits, 70.0f, 3},  {limits, 70.01f, 2}, {limits, 85.0f, 2},
        {limits, 100.0f, 1}, {limits, 100.5f, 0}, {none, 0.0f, 3},     {none, 0.01f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLevelTimer::GetStars(c.time, c.limits), c.stars) << c.time << " of " << c.limits.t1;
    // The limits are worked out in single precision, divided first: for these times the other
    // order (times 100, then divided) rounds differently.
    for (float time : {90.0f, 3.0f, 5.0f, 10.0f})
    {
        SCOPED_TRACE(time);
        const CLevelTimer::SStarLimits odd = CLevelTimer::GetStarLimits(time);
        const float t3 = time / 70.0f * 100.0f;
        EXPECT_EQ(odd.t1, time);
        EXPECT_EQ(odd.t3, t3);
        EXPECT_EQ(odd.t2, time + (t3 - time) * 0.5f);
    }
}

TEST(LevelTimer, TheBarDrainsToEmptyAndTheClockShowsMinutesAndSeconds)
{
    const struct
    {
        float time, t3, bar;
    } bars[] = {{0.0f, 100.0f, 1.0f}, {50.0f, 100.0f, 0.5f}, {100.0f, 100.0f, 0.0f}, {250.0f, 100.0f, 0.0f},
                {0.0f, 0.0f, 0.0f},   {5.0f, 0.0f, 0.0f}}; // a level without a time has an empty bar
    for (const auto& c : bars)
    {
        const float value = CLevelTimer::GetTimeBarValue(c.time, c.t3);
        EXPECT_FALSE(std::isnan(value));
        EXPECT_FLOAT_EQ(value, c.bar) << c.time << " / " << c.t3;
    }
    const struct
    {
        float time;
        const wchar_t* text;
    } clocks[] = {{0.0f, L"00:00"}, {59.99f, L"00:59"}, {187.0f, L"03:07"}, {600.5f, L"10:00"}, {6000.0f, L"100:00"}};
    for (const auto& c : clocks)
        EXPECT_EQ(CLevelTimer::FormatClock(c.time), c.text) << c.time;
}

namespace
{
class LevelTimerRun : public SceneFixture
{
protected:
    void SetUp() override
    {
        world.Config().SetBool("cheats", true); // the clock is shown
        scene = &Open(3);
        Begin(*scene);
    }
    CSceneDuskhollow* scene = nullptr;
};
} // namespace

TEST_F(LevelTimerRun, TheTimeRunsOnlyWhileThePlayerPlays)
{
    CGameBonusManager& bonuses = *scene->GetBonusManager();
    CTutorialWindow& tutorial = *scene->GetTutorialWindow();
    const struct
    {
        bool paused, tutorialShown, timerBonus, complete, relaxed;
        bool runs;
    } cases[] = {
        {false, false, false, false, false, true}, {true, false, false, false, false, false},
        {false, true, false, false, false, false}, {false, false, true, false, false, false},
        {false, false, false, true, false, false}, {false, false, false, false, true, false},
    };
    for (const auto& c : cases)
    {
        scene->SetLevelTime(20.0f);
        scene->SetPaused(c.paused);
        if (c.tutorialShown)
        {
            scene->AttachTutorialWindow();
            tutorial.Show();
        }
        bonuses.GetMarker(CGameBonusManager::KIND_TIMER)->state =
            c.timerBonus ? CGameBonusManager::STATE_WORKING : CGameBonusManager::STATE_OFF;
        scene->SetLevelComplete(c.complete);
        world.Player().SetMode(c.relaxed ? GAME_MODE_RELAXED : GAME_MODE_NORMAL);
        world.Frames(0.5f);
        EXPECT_NEAR(scene->GetLevelTime(), c.runs ? 20.5f : 20.0f, 0.01f)
            << c.paused << c.tutorialShown << c.timerBonus << c.complete << c.relaxed;
        if (tutorial.IsShown())
            tutorial.Hide();
        world.Frames(0.3f);
    }
}

TEST_F(LevelTimerRun, TheBarAndTheClockFollowTheTime)
{
    auto* bar = scene->GetLayout().FindPart<TVZ::tarvel::ui::CSliderWidget>(CSceneDuskhollow::TAG_TIME_BAR);
    auto* clock = scene->GetLayout().FindPart<TVZ::tarvel::ui::CTextWidget>(CSceneDuskhollow::TAG_CLOCK);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->IsVisible());
    scene->SetLevelTime(40.0f);
    // From a refresh on, the clock is written again once more than a second has gathered.
    const std::wstring start = clock->GetText();
    ASSERT_TRUE(world.FramesUntil([&] { return clock->GetText() != start; }, 2.0f, 0.5f));
    const std::wstring refreshed = clock->GetText();
    world.Frames(1.0f, 0.5f); // exactly 1 s: not yet
    EXPECT_EQ(clock->GetText(), refreshed);
    world.Frames(0.5f, 0.5f);
    EXPECT_NE(clock->GetText(), refreshed);
    scene->SetLevelTime(49.5f);
    world.Frames(1.5f, 0.5f);
    EXPECT_EQ(clock->GetText(), L"00:51");
    EXPECT_NEAR(bar->GetPercent(), 0.49f, 0.01f);
    scene->SetLevelTime(150.0f);
    world.Frames(0.1f);
    EXPECT_EQ(bar->GetPercent(), 0.0f);
}

TEST_F(LevelTimerRun, TheClockIsHiddenWithoutCheats)
{
    world.Config().SetBool("cheats", false);
    CSceneDuskhollow& other = world.OpenGameScene();
    other.StartLevel(3, false);
    world.Frames(0.5f);
    EXPECT_FALSE(other.GetLayout().FindPart(CSceneDuskhollow::TAG_CLOCK)->IsVisible());
}

TEST_F(LevelTimerRun, IdleStretchesAndMinutesDriveTheirTrophies)
{
    CRunnerPlayer& player = world.Player();
    const auto count = [&](const char* id) { return player.GetTrophies().at(id).count; };
    // 40 s without a press count once; a press starts a new stretch.
    world.Frames(40.0f, 0.5f);
    EXPECT_EQ(count("trophy_16"), 1);
    scene->OnMouseDown(TVZ::Vector(), 0);
    EXPECT_EQ(scene->GetIdleTime(), 0.0f);
    world.Frames(15.5f, 0.5f);
    EXPECT_EQ(count("trophy_16"), 2);
    // Each minute of play sets the count of "trophy_17" back.
    player.GetTrophies()["trophy_17"].count = 4;
    world.Frames(60.0f, 0.5f);
    EXPECT_EQ(count("trophy_17"), 0);
}

TEST(LevelTimer, OnItsOwnTheTimeStandsWhileNotRunningAndTheIdleStretchStopsAtItsLimit)
{
    auto* bar = TVZ::tarvel::Create<TVZ::tarvel::ui::CSliderWidget>();
    bar->SetPercent(0.2f, false);
    CLevelTimer timer;
    timer.SetLimits(CLevelTimer::GetStarLimits(70.0f));
    timer.SetBar(bar);
    EXPECT_EQ(bar->GetPercent(), 1.0f); // a new level's bar is full
    timer.Update(10.0f, true);
    timer.Update(10.0f, false);
    EXPECT_EQ(timer.GetTime(), 10.0f);
    EXPECT_FLOAT_EQ(bar->GetPercent(), 0.9f);
    // Stopped or not, the stretches go on (no profile: no trophy, no harm).
    EXPECT_EQ(timer.GetIdleTime(), CLevelTimer::IDLE_LIMIT);
    EXPECT_EQ(timer.GetMinuteTime(), 20.0f);
    timer.ResetIdle();
    timer.Update(50.0f, false);
    EXPECT_EQ(timer.GetIdleTime(), CLevelTimer::IDLE_LIMIT);
    EXPECT_EQ(timer.GetMinuteTime(), 0.0f); // a minute began anew
    EXPECT_EQ(timer.GetStarCount(), 3);
    timer.SetTime(90.0f);
    EXPECT_EQ(timer.GetStarCount(), 1);
    bar->Destroy();
    TVZ::tarvel::ui::CWidgetRegistry::GetInstance().DeleteMarked();
}
