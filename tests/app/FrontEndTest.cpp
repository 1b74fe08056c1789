// The game from its start, played with clicks and keys through the window's event path by the
// program object as the program's main sets it up, on the shipped data and a fixed time step:
// the splash, the loading screen, the title; the players window, where a new player is added
// with a name typed on the keys; play: the game mode window and the opening comics (skipped),
// the map, level 1 played to its win, the next level, Escape and leaving it (yes), the map with
// level 1's stars, back to the title and quit: the program ends with its exit code. A second
// start shows the same player and stars, and closing its window ends it the same way. A player
// whose saved profile has the valley played to its last level takes the title's dunes button
// through the dunes' comics to their map and plays bonus level 1 by clicks to its win.
#include "ChildTest.h"
#include "ClickWalk.h"
#include "FixedStepGame.h"
#include "GameWorld.h"
#include "Handlers.h"
#include "LevelClicks.h"
#include "TemporaryHome.h"
#include "WindowClicks.h"

#include "core/GameApplication.h"
#include "core/PlayersManager.h"
#include "core/StringUtils.h"
#include "frontend/scenes/Comics.h"
#include "frontend/scenes/MapMarker.h"
#include "frontend/scenes/SceneMap.h"
#include "frontend/scenes/ScenePreloader.h"
#include "frontend/scenes/SceneSplash.h"
#include "frontend/scenes/SceneTitle.h"
#include "frontend/windows/AddPlayerWindow.h"
#include "frontend/windows/GameModeWindow.h"
#include "frontend/windows/PlayersWindow.h"
#include "managers/ScenesManager.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "play/windows/PauseWindow.h"
#include "play/windows/WinWindow.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/InputTextWidget.h"
#include "ui/TextWidget.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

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

CPlayersWindow* PlayersWindow()
{
    return CKeptWindow<CPlayersWindow>::Get();
}

CAddPlayerWindow* NameWindow()
{
    return CKeptWindow<CAddPlayerWindow>::Get();
}

// A kept window that is not (or no longer) on the screen: never made, or hidden and detached.
bool Gone(const TVZ::tarvel::ui::CWindowWidget* window)
{
    return !window || (!window->IsShown() && !window->GetParent());
}

// The names on the players window's visible rows, in slot order.
std::vector<std::wstring> RowNames()
{
    std::vector<std::wstring> names;
    const TVZ::CPlayersManager& players = g_Application->m_PlayersManager;
    for (int slot = 0; slot < players.GetPlayersCount(); ++slot)
    {
        CBaseWidget* row = Part(PlayersWindow(), CPlayersWindow::TAG_FIRST_ROW + slot);
        if (!row || !row->IsVisible())
            continue;
        if (auto* name = dynamic_cast<TVZ::tarvel::ui::CTextWidget*>(row->GetChildByTag(CPlayersWindow::TAG_ROW_NAME, false)))
            names.push_back(name->GetText());
    }
    return names;
}

// The comics over the title, once it has faded in.
CComics* ShownComics()
{
    CSceneTitle* title = SceneAs<CSceneTitle>();
    for (CBaseWidget* child : title ? title->GetChildren() : std::vector<CBaseWidget*>())
    {
        if (auto* strip = dynamic_cast<CComics*>(child); strip && strip->GetColor().GetA() > 200)
            return strip;
    }
    return nullptr;
}

const char* const NEW_PLAYER = "Oriel";
constexpr int VALLEY_LEVELS = 45;

// The first player's profile file as the game wrote it, changed to a player who has chosen the
// normal mode, seen the opening comics and won every level of the valley up to its last one;
// written back as the game stores it (the document encoded, its length beside it).
bool SetValleyDone(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    pugi::xml_document document;
    if (stored.empty() || !document.load_string(TVZ::CPlayersManager::DecodeProfile(stored).c_str()))
        return false;
    pugi::xml_node runner = document.child("runner");
    runner.attribute("first_comics_showed").set_value(true);
    runner.child("config").attribute("first_start").set_value(false);
    runner.child("current_mode").attribute("value").set_value("normal");
    int won = 0;
    for (pugi::xml_node level : runner.child("normal_mode").children("level"))
    {
        const int id = level.attribute("id").as_int();
        if (id >= 1 && id <= VALLEY_LEVELS)
        {
            level.attribute("stars").set_value(id % 4 ? 3 : 2);
            ++won;
        }
    }
    std::ostringstream text;
    document.save(text);
    const std::string changed = TVZ::CPlayersManager::EncodeProfile(text.str());
    const uint32_t length = static_cast<uint32_t>(changed.size());
    const char lengthBytes[4] = {static_cast<char>(length & 0xFF), static_cast<char>((length >> 8) & 0xFF),
                                 static_cast<char>((length >> 16) & 0xFF), static_cast<char>((length >> 24) & 0xFF)};
    std::ofstream profile(path, std::ios::binary | std::ios::trunc);
    profile << changed;
    std::ofstream size(path.string() + ".size", std::ios::binary | std::ios::trunc);
    size.write(lengthBytes, sizeof(lengthBytes));
    return won == VALLEY_LEVELS && profile.good() && size.good();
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

    std::wstring firstPlayer;
    std::wstring typed;
    std::vector<std::wstring> rows;
    std::wstring playerAtTitle;
    bool comicsSeen = false;
    int winStars = -1;
    int mapStars = -1;
    int currentAfterLeaving = -1;
    std::vector<CWalk::SStep> steps;
    SkipSplashAndLoading(steps);
    steps.push_back({"the title's players button", [] { return SceneAs<CSceneTitle>() != nullptr; },
                     [&] {
                         firstPlayer = SceneAs<CSceneTitle>()->GetNameLabel()->GetText();
                         ClickOn(SceneAs<CSceneTitle>()->GetChildByTag(CSceneTitle::TAG_PLAYERS, false));
                     }});
    steps.push_back({"the players window's add button", [] { return Shown(PlayersWindow()); },
                     [] { ClickOn(Part(PlayersWindow(), CPlayersWindow::TAG_ADD)); }});
    for (const char* letter = NEW_PLAYER; *letter; ++letter)
        steps.push_back({"a letter of the new name", [] { return Shown(NameWindow()); }, [c = *letter] { TypeCharacter(c); }});
    steps.push_back({"the name window's OK", [] { return Shown(NameWindow()); },
                     [&] {
                         typed = NameWindow()->GetInput()->GetText();
                         ClickOn(Part(NameWindow(), CAddPlayerWindow::TAG_OK));
                     }});
    steps.push_back({"the players window's close button", [] { return Shown(PlayersWindow()) && Gone(NameWindow()); },
                     [&] {
                         rows = RowNames();
                         ClickOn(Part(PlayersWindow(), CPlayersWindow::TAG_CLOSE));
                     }});
    steps.push_back({"the title's play button", [] { return SceneAs<CSceneTitle>() && Gone(PlayersWindow()); },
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
    steps.push_back({"the comics' skip button", [] { return ShownComics() != nullptr; },
                     [&] {
                         comicsSeen = true;
                         ClickOn(Part(ShownComics(), CComics::TAG_SKIP));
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
    EXPECT_EQ(firstPlayer, L"Player");
    EXPECT_EQ(typed, L"Oriel");
    EXPECT_EQ(rows, (std::vector<std::wstring>{L"Player", L"Oriel"}));
    EXPECT_EQ(playerAtTitle, L"Oriel");
    EXPECT_TRUE(comicsSeen);
    EXPECT_GE(winStars, 1);
    EXPECT_EQ(mapStars, winStars);
    EXPECT_EQ(currentAfterLeaving, 2);
    CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetName(), L"Oriel");
    EXPECT_EQ(player->GetMode(), GAME_MODE_NORMAL);
    EXPECT_TRUE(player->IsFirstComicsShowed());
    // the first player played nothing
    auto* firstProfile = dynamic_cast<CRunnerPlayer*>(g_Application->m_PlayersManager.GetProfile(0));
    ASSERT_NE(firstProfile, nullptr);
    EXPECT_EQ(firstProfile->GetName(), L"Player");
    EXPECT_EQ(firstProfile->GetLevelStars(1), -1);
    EXPECT_TRUE(firstProfile->IsFirstStart());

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
                         PushQuit();
                     }});
    CWalk second(again);
    EXPECT_EQ(Walk(second, [&] { modeWindowShown = modeWindowShown || Shown(CKeptWindow<CGameModeWindow>::Get()); }), 1);
    EXPECT_TRUE(second.Done()) << "waiting for: " << second.Waiting();
    EXPECT_EQ(playerAgain, L"Oriel");
    EXPECT_FALSE(modeWindowShown);
    EXPECT_EQ(starsAgain, winStars);
    EXPECT_EQ(g_Application->m_PlayersManager.GetCreatedCount(), 2);
}

TEST(FrontEnd, TheDunesFromTheTitleLeadToABonusLevelPlayedToItsWin)
{
    ExpectPassedInChild("FrontEnd.DISABLED_ChildTheDunes");
}

TEST(FrontEnd, DISABLED_ChildTheDunes)
{
    const TemporaryHome home("tvz_front_gv");
    ASSERT_FALSE(home.Path().empty());
    GameWorld::ForgetKeptWindows();
    // A first start makes the first player's file; the valley is then won in it.
    std::vector<CWalk::SStep> first;
    SkipSplashAndLoading(first);
    first.push_back({"the title", [] { return SceneAs<CSceneTitle>() != nullptr; }, PushQuit});
    CWalk start(first);
    EXPECT_EQ(Walk(start), 1);
    ASSERT_TRUE(start.Done()) << "waiting for: " << start.Waiting();
    g_Application->m_PlayersManager.FinishWrites();
    const std::filesystem::path profile = TVZ::WideToUtf8(g_Application->m_PlayersManager.GetProfilePath(0));
    ASSERT_EQ(profile.string().rfind(home.Path(), 0), 0u) << profile;
    ASSERT_TRUE(SetValleyDone(profile));
    GameWorld::ForgetKeptWindows();

    std::wstring playerAtTitle;
    bool gvComicsSeen = false;
    bool bonusMap = false;
    int mapLevel = -1;
    bool bonusLevel = false;
    int winStars = -1;
    std::vector<CWalk::SStep> steps;
    SkipSplashAndLoading(steps);
    steps.push_back({"the title's dunes button", [] { return SceneAs<CSceneTitle>() != nullptr; },
                     [&] {
                         playerAtTitle = SceneAs<CSceneTitle>()->GetNameLabel()->GetText();
                         ClickOn(SceneAs<CSceneTitle>()->GetChildByTag(CSceneTitle::TAG_BONUS, false));
                     }});
    steps.push_back({"the dunes' comics' skip button", [] { return ShownComics() != nullptr; },
                     [&] {
                         gvComicsSeen = true;
                         ClickOn(Part(ShownComics(), CComics::TAG_SKIP));
                     }});
    steps.push_back({"the skip question's yes", [] { return Shown(Box()); },
                     [] { ClickOn(Part(Box(), CConfirmWindow::TAG_YES)); }});
    steps.push_back({"the dunes' first marker", [] { return SceneAs<CSceneMap>() && MarkerOf(*SceneAs<CSceneMap>(), 1); },
                     [&] {
                         CSceneMap* map = SceneAs<CSceneMap>();
                         bonusMap = map->IsBonusChapter();
                         mapLevel = map->GetCurrentLevel();
                         ClickOn(MarkerOf(*map, 1)->GetButton());
                     }});
    AddLevelStart(steps, 1);
    steps.push_back({"bonus level 1 won", [] { return Level(1) && Shown(Level(1)->GetWinWindow()); },
                     [&] {
                         bonusLevel = Level(1)->IsGVMode();
                         winStars = CRunnerPlayer::GetCurrent()->GetLevelStarsGV(1);
                         PushQuit();
                     }});
    CLevelClicks clicks;
    // A notice that the win brings (a trophy) is closed as well, while the hero walks off.
    CNoticeCloser notices;
    CWalk walk(steps);
    const int code = Walk(walk, [&] {
        CSceneDuskhollow* level = Level(1);
        if (!level || level->IsPaused())
            return;
        if (level->IsLevelComplete())
            notices.Turn();
        else
            clicks.Turn(*level);
    });
    EXPECT_TRUE(walk.Done()) << "waiting for: " << walk.Waiting();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(playerAtTitle, L"Player");
    EXPECT_TRUE(gvComicsSeen);
    EXPECT_TRUE(bonusMap);
    EXPECT_EQ(mapLevel, 1);
    EXPECT_TRUE(bonusLevel);
    EXPECT_GE(winStars, 1);
    CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsFirstGVComicsShowed());
    // the valley's stars stay as they were saved
    EXPECT_EQ(player->GetLevelStars(VALLEY_LEVELS), 3);
    EXPECT_EQ(player->GetLevelStars(4), 2);
}
