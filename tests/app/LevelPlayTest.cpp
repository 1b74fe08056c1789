// The shipped levels played to their win with the mouse alone: the program object as the
// program's main sets it up, on the shipped data, on a fixed time step, with clicks sent through
// the window's event path. The workers fetch what the goals ask for, the hero walks on through
// the finish point, the win window shows and the level's stars are in the profile.
#include "ChildTest.h"
#include "EntryPoint.h"
#include "FixedStepGame.h"
#include "FrameReadback.h"
#include "LevelClicks.h"
#include "LevelGuides.h"
#include "Handlers.h"
#include "TemporaryHome.h"
#include "WindowClicks.h"

#include "core/GameApplication.h"
#include "core/ResourceManager.h"
#include "level/GamePoint.h"
#include "objects/BasePathObject.h"
#include "objects/Field.h"
#include "persons/Zarvokh.h"
#include "persons/orders/GameActionManager.h"
#include "platform/RenderDevice.h"
#include "platform/TimeManager.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "play/windows/WinWindow.h"
#include "profiles/RunnerPlayer.h"
#include "render/Render.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int STEP_MS = 20;
// Four minutes of game time: far more than a level needs.
constexpr int MAX_TURNS = 12000;

// What the player does, turn by turn, and what the test sees of it.
class CPlayer
{
public:
    CPlayer(int level, bool gv) : m_GV(gv), m_Level(level) {}

    // One turn before the frame's update; false once the test has seen what it waits for.
    bool Turn(int turn)
    {
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        if (!scene)
            return true;
        if (turn == 1)
            scene->StartLevel(m_Level, m_GV);
        ++m_Wait;
        switch (m_Stage)
        {
        case 0: // the preloader's prompt
            if (scene->GetPreloader() && scene->GetPreloader()->IsReady())
                Next([] { Click(TVZ::Vector()); });
            break;
        case 1: // the start board, once the preloader has gone and the board shows
            if (!scene->GetPreloader() && scene->GetLayout().GetStartOverlay() && scene->GetLayout().GetStartOverlay()->IsVisible() &&
                m_Wait > 10)
                Next([] { Click(TVZ::Vector()); });
            break;
        case 2: // the level runs: every few frames the player clicks what is left to do
            if (scene->IsPaused() && m_Wait > 50)
            {
                m_Stage = 1; // the board did not take the click yet: again
                m_Wait = 0;
            }
            else if (!scene->IsPaused())
            {
                m_PicturesAtStart = CachedPictures();
                Next(nullptr);
            }
            break;
        case 3:
            // The level's tutorial first: each step's target, or anywhere for a step without one.
            if (!level_guides::FollowTutorial(*scene, m_Wait))
                break;
            // Piles and obstacles without an order, one click each round: an obstacle whose needs
            // are not there yet, or a pile behind it, is refused and clicked again later.
            m_Clicks.Turn(*scene);
            if (scene->IsLevelComplete())
            {
                for (const std::string& path : CachedPictures())
                    if (!m_PicturesAtStart.count(path))
                        m_ReadDuringPlay.push_back(path);
                Next(nullptr);
            }
            break;
        case 4: // the goals met, the hero walks on through the finish point
            if (!m_SawComplete)
            {
                m_SawComplete = true;
                m_Sample = &m_FieldBeforeWin;
            }
            if (const CZarvokh* hero = scene->GetField().GetPersons().GetZarvokh())
            {
                const SGamePoint* point = scene->GetField().FindPoint(hero->GetCurrentPoint());
                if (point && point->type == E_POINT_FINISH)
                    m_HeroOnFinish = true;
            }
            if (scene->GetWinWindow() && scene->GetWinWindow()->IsShown())
                Next(nullptr);
            break;
        case 5: // the window's opening animation
            if (m_Wait == 40)
                m_Sample = &m_WinPanel;
            if (m_Wait > 41)
                return false;
            break;
        default:
            return false;
        }
        return true;
    }

    // After the frame is drawn (before it is shown): the colour at the sampled point.
    void AfterDraw()
    {
        if (m_Sample)
            *m_Sample = SampleFrame(TVZ::Vector(-230, 100, 0));
        m_Sample = nullptr;
    }

    bool m_SawComplete = false;
    bool m_HeroOnFinish = false;
    // Pictures first read after the first click on the level, before its goals were met.
    std::vector<std::string> m_ReadDuringPlay;
    SRgb m_FieldBeforeWin;
    SRgb m_WinPanel;
    int m_Stage = 0;
    bool m_GV;

private:
    void Next(const std::function<void()>& act)
    {
        if (act)
            act();
        ++m_Stage;
        m_Wait = 0;
    }

    static std::set<std::string> CachedPictures()
    {
        std::set<std::string> paths;
        for (const auto& record : g_Application->m_ResourceManager.GetStatistics())
            if (TVZ::CResourceManager::GetResourceFileType(record.path) == TVZ::RESOURCE_TEXTURE)
                paths.insert(record.path);
        return paths;
    }

    int m_Level;
    std::set<std::string> m_PicturesAtStart;
    int m_Wait = 0;
    SRgb* m_Sample = nullptr;
    CLevelClicks m_Clicks;
};

struct SOutcome
{
    CPlayer player;
    int turns = 0;
    int stars = -1;
};

SOutcome PlayToTheWin(int level, bool gv = false)
{
    const TemporaryHome home("tvz_play");
    EXPECT_FALSE(home.Path().empty());

    // A fixed time step: each turn the clock moves on by 20 ms.
    int64_t now = 100000;
    TVZ::CGameApplication& app = SetUpFixedStepGame(now);

    SOutcome outcome{CPlayer(level, gv)};
    bool playing = true;
    app.SetUpdateHandler([&] {
        now += STEP_MS;
        if (playing)
            playing = outcome.player.Turn(++outcome.turns);
        HandleUpdate();
        if (!playing || outcome.turns > MAX_TURNS)
            app.m_QuitRequested = true;
    });
    app.SetDrawHandler([&] {
        HandleDraw();
        outcome.player.AfterDraw();
    });
    app.Run();
    if (const CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
        outcome.stars = gv ? player->GetLevelStarsGV(level) : player->GetLevelStars(level);
    return outcome;
}

void ExpectWon(const SOutcome& outcome)
{
    std::printf("won after %d turns\n", outcome.turns);
    EXPECT_EQ(outcome.player.m_Stage, 5) << "stopped at stage " << outcome.player.m_Stage << " after "
                                         << outcome.turns << " turns";
    EXPECT_TRUE(outcome.player.m_SawComplete);
    EXPECT_TRUE(outcome.player.m_HeroOnFinish);
    EXPECT_GE(outcome.stars, 1);
    // Every picture the level shows was read while its preloader showed.
    EXPECT_TRUE(outcome.player.m_ReadDuringPlay.empty())
        << outcome.player.m_ReadDuringPlay.size() << " pictures read during play, the first "
        << outcome.player.m_ReadDuringPlay.front();
    // Where the meadow was, the win window's dark blue panel shows.
    const SRgb& panel = outcome.player.m_WinPanel;
    EXPECT_GT(panel.b, panel.r + 15) << panel.r << " " << panel.g << " " << panel.b;
    EXPECT_GT(panel.b, panel.g);
    EXPECT_LT(panel.b, 110);
    // Before it, the same pixel was the level's field, of another colour (the bonus level's
    // dusk is too close to the panel's blue to tell them apart there).
    if (!outcome.player.m_GV)
    {
        const SRgb& before = outcome.player.m_FieldBeforeWin;
        EXPECT_GT(std::abs(before.r - panel.r) + std::abs(before.g - panel.g) + std::abs(before.b - panel.b), 30);
    }
}

} // namespace

TEST(LevelPlay, LevelOneIsWonWithTheMouseAlone)
{
    ExpectPassedInChild("LevelPlay.DISABLED_ChildLevelOne");
}

TEST(LevelPlay, LevelFifteenIsWonWithTheMouseAlone)
{
    ExpectPassedInChild("LevelPlay.DISABLED_ChildLevelFifteen");
}

TEST(LevelPlay, LevelTwoIsWonWithTheMouseAlone)
{
    ExpectPassedInChild("LevelPlay.DISABLED_ChildLevelTwo");
}

TEST(LevelPlay, BonusLevelOneIsWonWithTheMouseAlone)
{
    ExpectPassedInChild("LevelPlay.DISABLED_ChildBonusLevelOne");
}

TEST(LevelPlay, DISABLED_ChildLevelTwo)
{
    ExpectWon(PlayToTheWin(2));
}

TEST(LevelPlay, DISABLED_ChildBonusLevelOne)
{
    ExpectWon(PlayToTheWin(1, true));
}

TEST(LevelPlay, DISABLED_ChildLevelOne)
{
    ExpectWon(PlayToTheWin(1));
}

TEST(LevelPlay, DISABLED_ChildLevelFifteen)
{
    ExpectWon(PlayToTheWin(15));
}
