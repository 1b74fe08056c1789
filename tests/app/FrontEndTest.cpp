// The game from its start, played with clicks and keys through the window's event path by the
// program object as the program's main sets it up, on the shipped data and a fixed time step:
// the splash, the loading screen, the title with the new player, play: the game mode window and
// the opening comics (skipped), the map, level 1 played to its win, the next level, Escape and
// leaving it (yes), the map with level 1's stars, back to the title and quit: the program ends
// with its exit code. A second start shows the same player and stars, and closing its window
// ends it the same way.
#include "ChildTest.h"
#include "FixedStepGame.h"
#include "GameWorld.h"
#include "Handlers.h"
#include "LevelClicks.h"
#include "TemporaryHome.h"
#include "WindowClicks.h"

#include "frontend/scenes/Comics.h"
#include "frontend/scenes/MapMarker.h"
#include "frontend/scenes/SceneMap.h"
#include "frontend/scenes/ScenePreloader.h"
#include "frontend/scenes/SceneSplash.h"
#include "frontend/scenes/SceneTitle.h"
#include "frontend/windows/GameModeWindow.h"
#include "managers/ScenesManager.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "play/windows/PauseWindow.h"
#include "play/windows/WinWindow.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

using TVZ::tarvel::ui::CBaseWidget;

namespace
{
constexpr int STEP_MS = 20;
// Ten minutes of game time: far more than the whole way needs.
constexpr int MAX_TURNS = 30000;
// Turns given to a window's opening or a curtain before the player clicks.
constexpr int SETTLE_TURNS = 20;

CBaseWidget* CurrentScene()
{
    return TVZ::tarvel::managers::CScenesManager::GetInstance().GetCurrentScene();
}

template <class T>
T* SceneAs()
{
    return dynamic_cast<T*>(CurrentScene());
}

// A click on a widget's middle.
void ClickOn(const CBaseWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    Click(widget->GetWorldTransform().position);
}

void PressKey(SDL_Scancode key)
{
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = key;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&event);
    }
}

bool Shown(const TVZ::tarvel::ui::CWindowWidget* window)
{
    return window && window->IsShown();
}

int StarsShown(CMapMarker& marker)
{
    int shown = 0;
    for (int i = 0; i < CMapMarker::STAR_COUNT; ++i)
    {
        CBaseWidget* star = marker.GetStarsHolder()->GetChildByTag(i, false);
        shown += star && star->IsVisible() ? 1 : 0;
    }
    return shown;
}

CMapMarker* MarkerOf(CSceneMap& map, int level)
{
    for (CBaseWidget* child : map.GetChildren())
    {
        if (auto* marker = dynamic_cast<CMapMarker*>(child); marker && marker->GetLevel() == level)
            return marker;
    }
    return nullptr;
}

// A player going through the game, step by step: each step waits until what it waits for is on
// the screen and has settled, then acts.
class CWalk
{
public:
    struct SStep
    {
        const char* what;
        std::function<bool()> ready; // what the step waits for
        std::function<void()> act;   // what the player then does
    };

    explicit CWalk(std::vector<SStep> steps) : m_Steps(std::move(steps)) {}

    // One turn before the program's update.
    void Turn()
    {
        if (Done())
            return;
        const SStep& step = m_Steps[m_Next];
        if (!step.ready())
        {
            m_Settled = 0;
            return;
        }
        if (++m_Settled < SETTLE_TURNS)
            return;
        std::printf("step %zu: %s\n", m_Next, step.what);
        if (step.act)
            step.act();
        m_Settled = 0;
        ++m_Next;
    }

    bool Done() const { return m_Next >= m_Steps.size(); }
    const char* Waiting() const { return Done() ? "nothing" : m_Steps[m_Next].what; }

private:
    std::vector<SStep> m_Steps;
    size_t m_Next = 0;
    int m_Settled = 0;
};

// The program object on a fixed clock, walked through; gives its exit code.
int Walk(CWalk& walk, const std::function<void()>& everyTurn = nullptr)
{
    int64_t now = 100000;
    TVZ::CGameApplication& app = SetUpGame();
    app.m_TimeManager = new TVZ::CTimeManager([&now] { return now; });
    int turns = 0;
    app.SetUpdateHandler([&] {
        now += STEP_MS;
        walk.Turn();
        if (everyTurn)
            everyTurn();
        HandleUpdate();
        if (++turns > MAX_TURNS)
            app.m_QuitRequested = true;
    });
    const int code = RunGame(app);
    std::printf("ran %d turns\n", turns);
    EXPECT_LE(turns, MAX_TURNS) << "waiting for: " << walk.Waiting();
    return code;
}

CSceneDuskhollow* Level(int level)
{
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    return scene && CurrentScene() == scene && scene->GetLevel() == level ? scene : nullptr;
}

// The steps of a level's start: its preloader's prompt, then the first click on the level.
void AddLevelStart(std::vector<CWalk::SStep>& steps, int level)
{
    steps.push_back({"the level preloader's prompt",
                     [level] {
                         CSceneDuskhollow* scene = Level(level);
                         return scene && scene->GetPreloader() && scene->GetPreloader()->IsReady();
                     },
                     [] { Click(TVZ::Vector()); }});
    steps.push_back({"the start board",
                     [level] {
                         CSceneDuskhollow* scene = Level(level);
                         CBaseWidget* board = scene ? scene->GetLayout().GetStartOverlay() : nullptr;
                         return scene && !scene->GetPreloader() && board && board->IsVisible();
                     },
                     [] { Click(TVZ::Vector()); }});
    steps.push_back({"the level's clock runs", [level] { return Level(level) && !Level(level)->IsPaused(); }, nullptr});
}

CBaseWidget* Part(CBaseWidget* window, int tag)
{
    return window ? window->GetChildByTag(tag, true) : nullptr;
}

CConfirmWindow* Box()
{
    return CKeptWindow<CConfirmWindow>::Get();
}

void SkipSplashAndLoading(std::vector<CWalk::SStep>& steps)
{
    // Every release ends a fade or a wait: three of them a logo.
    steps.push_back({"the splash", [] { return SceneAs<CSceneSplash>() != nullptr; }, nullptr});
    for (int release = 0; release < 7; ++release)
        steps.push_back({"a release on the splash", [] { return true; }, [] {
                             if (SceneAs<CSceneSplash>())
                                 Click(TVZ::Vector());
                         }});
    steps.push_back({"the loading screen", [] { return SceneAs<CScenePreloader>() != nullptr; }, nullptr});
    steps.push_back({"the title", [] { return SceneAs<CSceneTitle>() != nullptr; }, nullptr});
}
} // namespace

TEST(FrontEnd, TheGameIsPlayedFromItsStartToTheMapAndAgainAtTheNextStart)
{
    ExpectPassedInChild("FrontEnd.DISABLED_ChildFromTheStart");
}

TEST(FrontEnd, DISABLED_ChildFromTheStart)
{
    const TemporaryHome home("tvz_front");
    ASSERT_FALSE(home.Path().empty());
    GameWorld::ForgetKeptWindows();

    std::wstring playerAtTitle;
    bool comicsSeen = false;
    int winStars = -1;
    int mapStars = -1;
    int currentAfterLeaving = -1;
    std::vector<CWalk::SStep> steps;
    SkipSplashAndLoading(steps);
    steps.push_back({"the title's play button", [] { return SceneAs<CSceneTitle>() != nullptr; },
                     [&] {
                         playerAtTitle = SceneAs<CSceneTitle>()->GetNameLabel()->GetText();
                         ClickOn(SceneAs<CSceneTitle>()->GetChildByTag(CSceneTitle::TAG_PLAY, false));
                     }});
    steps.push_back({"the game mode window's normal mode", [] { return Shown(CKeptWindow<CGameModeWindow>::Get()); },
                     [] { ClickOn(Part(CKeptWindow<CGameModeWindow>::Get(), CGameModeWindow::TAG_NORMAL)); }});
    steps.push_back({"the game mode window's OK", [] { return Shown(CKeptWindow<CGameModeWindow>::Get()); },
                     [] { ClickOn(Part(CKeptWindow<CGameModeWindow>::Get(), CGameModeWindow::TAG_OK)); }});
    steps.push_back({"the first start's message", [] { return Shown(Box()); },
                     [] { ClickOn(Part(Box(), CConfirmWindow::TAG_SINGLE)); }});
    const auto comics = [] {
        CSceneTitle* title = SceneAs<CSceneTitle>();
        for (CBaseWidget* child : title ? title->GetChildren() : std::vector<CBaseWidget*>())
        {
            if (auto* strip = dynamic_cast<CComics*>(child); strip && strip->GetColor().GetA() > 200)
                return strip;
        }
        return static_cast<CComics*>(nullptr);
    };
    steps.push_back({"the comics' skip button", [&] { return comics() != nullptr; },
                     [&] {
                         comicsSeen = true;
                         ClickOn(Part(comics(), CComics::TAG_SKIP));
                     }});
    steps.push_back({"the skip question's yes", [] { return Shown(Box()); },
                     [] { ClickOn(Part(Box(), CConfirmWindow::TAG_YES)); }});
    steps.push_back({"the map's first marker", [] { return SceneAs<CSceneMap>() && SceneAs<CSceneMap>()->GetCurrentLevel() == 1; },
                     [] { ClickOn(MarkerOf(*SceneAs<CSceneMap>(), 1)->GetButton()); }});
    AddLevelStart(steps, 1);
    CLevelClicks clicks;
    steps.push_back({"level 1 won", [] { return Level(1) && Shown(Level(1)->GetWinWindow()); },
                     [&] { winStars = CRunnerPlayer::GetCurrent()->GetLevelStars(1); }});
    steps.push_back({"the win window's next level", [] { return Level(1) && Shown(Level(1)->GetWinWindow()); },
                     [] { ClickOn(Part(Level(1)->GetWinWindow(), CWinWindow::TAG_NEXT)); }});
    AddLevelStart(steps, 2);
    steps.push_back({"Escape in level 2", [] { return Level(2) != nullptr; }, [] { PressKey(SDL_SCANCODE_ESCAPE); }});
    steps.push_back({"the pause window's leave button", [] { return Level(2) && Shown(Level(2)->GetPauseWindow()); },
                     [] { ClickOn(Part(Level(2)->GetPauseWindow(), CPauseWindow::TAG_EXIT)); }});
    steps.push_back({"the leave question's yes", [] { return Shown(Box()); },
                     [] { ClickOn(Part(Box(), CConfirmWindow::TAG_YES)); }});
    steps.push_back({"the map's back button", [] { return SceneAs<CSceneMap>() != nullptr; },
                     [&] {
                         CSceneMap* map = SceneAs<CSceneMap>();
                         mapStars = StarsShown(*MarkerOf(*map, 1));
                         currentAfterLeaving = map->GetCurrentLevel();
                         ClickOn(map->GetChildByTag(CSceneMap::TAG_BACK, false));
                     }});
    steps.push_back({"the title's quit button", [] { return SceneAs<CSceneTitle>() != nullptr; },
                     [] { ClickOn(SceneAs<CSceneTitle>()->GetChildByTag(CSceneTitle::TAG_EXIT, false)); }});
    steps.push_back({"the quit question's yes", [] { return Shown(Box()); },
                     [] { ClickOn(Part(Box(), CConfirmWindow::TAG_YES)); }});
    CWalk first(steps);
    const int code = Walk(first, [&] {
        if (CSceneDuskhollow* level = Level(1); level && !level->IsPaused() && !level->IsLevelComplete())
            clicks.Turn(*level);
    });
    EXPECT_TRUE(first.Done()) << "waiting for: " << first.Waiting();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(playerAtTitle, L"Player");
    EXPECT_TRUE(comicsSeen);
    EXPECT_GE(winStars, 1);
    EXPECT_EQ(mapStars, winStars);
    EXPECT_EQ(currentAfterLeaving, 2);
    CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetMode(), GAME_MODE_NORMAL);
    EXPECT_TRUE(player->IsFirstComicsShowed());

    // The next start: the same player, straight from play to the map with level 1's stars, and
    // the window closed by the window system.
    GameWorld::ForgetKeptWindows();
    std::wstring playerAgain;
    int starsAgain = -1;
    bool modeWindowShown = false;
    std::vector<CWalk::SStep> again;
    SkipSplashAndLoading(again);
    again.push_back({"the title's play button", [] { return SceneAs<CSceneTitle>() != nullptr; },
                     [&] {
                         playerAgain = SceneAs<CSceneTitle>()->GetNameLabel()->GetText();
                         ClickOn(SceneAs<CSceneTitle>()->GetChildByTag(CSceneTitle::TAG_PLAY, false));
                     }});
    again.push_back({"the map", [] { return SceneAs<CSceneMap>() != nullptr; },
                     [&] {
                         starsAgain = StarsShown(*MarkerOf(*SceneAs<CSceneMap>(), 1));
                         SDL_Event quit{};
                         quit.type = SDL_QUIT;
                         SDL_PushEvent(&quit);
                     }});
    CWalk second(again);
    EXPECT_EQ(Walk(second, [&] { modeWindowShown = modeWindowShown || Shown(CKeptWindow<CGameModeWindow>::Get()); }), 1);
    EXPECT_TRUE(second.Done()) << "waiting for: " << second.Waiting();
    EXPECT_EQ(playerAgain, L"Player");
    EXPECT_FALSE(modeWindowShown);
    EXPECT_EQ(starsAgain, winStars);
}
