// The game from its start, played with clicks and keys through the window's event path by the
// program object as the program's main sets it up, on the shipped data and a fixed time step:
// the splash, the loading screen, the title with the new player, play: the game mode window and
// the opening comics (skipped), the map, level 1 played to its win, the next level, Escape and
// leaving it (yes), the map with level 1's stars, back to the title and quit: the program ends
// with its exit code. A second start shows the same player and stars, and closing its window
// ends it the same way.
#include "ChildTest.h"
#include "ClickWalk.h"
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

using namespace click_walk;

namespace
{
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

CConfirmWindow* Box()
{
    return CKeptWindow<CConfirmWindow>::Get();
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
