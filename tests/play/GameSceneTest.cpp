// The game scene as the program makes it: the start of a level (the order of its loading, the
// start overlay, the HUD by the screen's width, the focus), the current-scene pointer across a
// hand-over, and what bad data does to it.
#include "SceneFixture.h"

#include "level/BalanceConfig.h"
#include "level/ObjectsConfig.h"
#include "managers/ScenesManager.h"
#include "objects/BasePathObject.h"
#include "persons/Zarvokh.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "persons/orders/PerformerType.h"
#include "play/GameTasks.h"
#include "play/InfoPanel.h"
#include "play/LevelPreloader.h"
#include "play/windows/DialogWindow.h"
#include "play/windows/PauseWindow.h"
#include "play/windows/WinWindow.h"
#include "profiles/RunnerPlayer.h"
#include "profiles/TrophyProgress.h"
#include "script/LuaManager.h"
#include "ui/ButtonWidget.h"
#include "ui/SliderWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

using TVZ::Vector;
using namespace TVZ::tarvel::ui;

namespace
{
using GameSceneTest = SceneFixture;
} // namespace

TEST_F(GameSceneTest, ALevelLoadsInItsOrderAndWaitsForTheFirstClick)
{
    CSceneDuskhollow& scene = Open(3);
    EXPECT_EQ(g_GameScene, &scene);
    EXPECT_EQ(scene.GetLevel(), 3);
    // The script's wood task was made before the start resources arrived: 0 of 10, then 4.
    CGameTasks* tasks = scene.GetTasks();
    ASSERT_NE(tasks, nullptr);
    ASSERT_EQ(tasks->GetTasks().size(), 1u);
    EXPECT_EQ(tasks->GetTasks()[0].current, 4);
    EXPECT_EQ(LineText(tasks->GetTasks()[0]), L"Wood 4/10");
    EXPECT_EQ(scene.GetResources().Get(E_RESOURCE_WOOD), 4);
    EXPECT_EQ(scene.GetResources().GetNumber(E_RESOURCE_WOOD)->GetText(), L"4");
    // The time, the bar and the flags of a level not yet begun.
    EXPECT_EQ(scene.GetLevelTime(), 0.0f);
    EXPECT_TRUE(scene.IsPaused());
    EXPECT_FALSE(scene.IsLevelComplete());
    auto* bar = dynamic_cast<CSliderWidget*>(scene.GetLayout().FindPart(CSceneDuskhollow::TAG_TIME_BAR));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetPercent(), 1.0f);
    EXPECT_EQ(scene.GetStarLimits().t3, 100.0f);
    // The kept windows in the window layer, the level number, the sounds.
    CBaseWidget* windows = scene.GetLayout().GetWindowLayer();
    ASSERT_NE(scene.GetPauseWindow(), nullptr);
    EXPECT_EQ(scene.GetPauseWindow()->GetParent(), windows);
    EXPECT_EQ(scene.GetWinWindow()->GetParent(), windows);
    EXPECT_EQ(scene.GetLayout().FindPart<CTextWidget>(CSceneDuskhollow::TAG_LEVEL_NUMBER)->GetText(), L"Level 3");
    const std::vector<std::string>& calls = world.soundCalls.calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "play amb_a"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "play amb_b"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "volume sounds 0.50"), calls.end());
    // (The test's levels have no sketches.)
    for (const std::string& line : console.Lines())
    {
        if (line.find("level_preloader/sketches") == std::string::npos)
        {
            EXPECT_NE(line.rfind("ERROR: ", 0), 0u) << line;
        }
    }

    // The level stands still until the first click.
    world.Frames(1.0f);
    EXPECT_EQ(scene.GetLevelTime(), 0.0f);
}

TEST_F(GameSceneTest, ALevelReadsTheGamesSoundsBeforeItsOwnAndSetsTheProfilesVolumes)
{
    world.WriteData("xml/levels/3/sounds.xml", "<sounds><sound name='amb_b' path='ambience/ambience_water.ogg'/></sounds>");
    world.Player().m_SoundVolume = 20.0f;
    world.Player().m_MusicVolume = 80.0f;
    Open(3);
    const std::vector<std::string>& calls = world.soundCalls.calls;
    const auto at = [&](const std::string& call) {
        const auto found = std::find(calls.begin(), calls.end(), call);
        EXPECT_NE(found, calls.end()) << call;
        return found - calls.begin();
    };
    // The game's list first, so that the level's cannot take its names; then every group's
    // volume, over the sounds of both lists, before the ambience plays.
    EXPECT_LT(at("load xml/sounds.xml"), at("load xml/levels/3/sounds.xml"));
    for (const char* volume : {"volume ambience 0.20", "volume sounds 0.20", "volume music 0.80"})
    {
        EXPECT_LT(at("load xml/levels/3/sounds.xml"), at(volume)) << volume;
        EXPECT_LT(at(volume), at("play amb_a")) << volume;
    }
}

TEST_F(GameSceneTest, ALevelStartSetsTheBuildingAndBonusTrophiesBackUnlessEarned)
{
    const struct
    {
        bool done;
        int after;
    } cases[] = {{false, 0}, {true, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.done);
        for (const char* id : {"trophy_17", "trophy_18"})
        {
            STrophyProgress& trophy = world.Player().GetTrophies()[id];
            trophy.id = id;
            trophy.count = 5;
            trophy.done = c.done;
        }
        Open(3);
        for (const char* id : {"trophy_17", "trophy_18"})
            EXPECT_EQ(world.Player().GetTrophies()[id].count, c.after) << id;
    }
}

TEST_F(GameSceneTest, TheOrderQueueRunsWhileTheLevelWaitsForItsFirstClick)
{
    CSceneDuskhollow& scene = Open(3);
    // The preloader goes; the start overlay still waits for its click.
    scene.GetPreloader()->OnMouseUp(TVZ::Vector(), 0);
    world.Frames(0.3f);
    ASSERT_EQ(scene.GetPreloader(), nullptr);
    ASSERT_TRUE(scene.IsPaused());
    CZarvokh* hero = scene.GetField().GetPersons().GetZarvokh();
    ASSERT_NE(hero, nullptr);
    hero->SetFree(true);
    auto* spot = TVZ::tarvel::Create<CBasePathObject>();
    spot->SetPoint(scene.GetField().FindPoint(2));
    scene.GetField().AddObject(spot);
    auto order = std::make_shared<SGameAction>();
    order->object.Reset(spot);
    order->kind = E_ACTION_ZARVOKH_CUSTOM;
    order->performer = E_PERFORMER_ZARVOKH;
    ASSERT_EQ(scene.GetActionManager(), &CGameActionManager::GetInstance());
    scene.GetActionManager()->QueueAction(order);
    world.Frames(0.1f);
    EXPECT_TRUE(order->taken);
    EXPECT_EQ(hero->GetCurrentAction(), order);
    EXPECT_TRUE(scene.IsPaused());
    scene.GetActionManager()->Clear();
    spot->Destroy();
}

TEST_F(GameSceneTest, OnlyAClickOnTheStartOverlayStartsTheLevel)
{
    CSceneDuskhollow& scene = Open(3);
    scene.GetPreloader()->OnMouseUp(Vector(), 0);
    world.Frames(0.3f);
    CBaseWidget* overlay = scene.GetLayout().GetStartOverlay();
    ASSERT_NE(overlay, nullptr);
    CBaseWidget* blocked = scene.GetLayout().GetBlockedUpdateContainer();
    ASSERT_NE(blocked, nullptr);
    EXPECT_FALSE(blocked->GetUpdatable());
    EXPECT_EQ(scene.GetDialogWindow()->GetParent(), blocked);

    const struct
    {
        CBaseWidget_EventType type;
        bool disabled;
        ReturnCodes result;
        bool pausedAfter;
    } cases[] = {
        {BW_MOUSE_DOWN, false, RC_CONSUMED, true}, // a press never starts
        {BW_MOVE_INSIDE, false, RC_CONTINUE, true},
        {BW_MOUSE_UP, true, RC_CONTINUE, true}, // a disabled overlay is left alone
        {BW_MOUSE_UP, false, RC_CONSUMED, false},
        {BW_MOUSE_UP, false, RC_CONSUMED, false}, // the second click only consumes
    };
    for (const auto& c : cases)
    {
        overlay->SetDisabled(c.disabled);
        EXPECT_EQ(scene.OnStartScreenEvent(overlay, c.type, CBaseWidget_EventData()), c.result) << c.type;
        EXPECT_EQ(scene.IsPaused(), c.pausedAfter) << c.type;
    }
    EXPECT_TRUE(overlay->IsDestroyed());
    EXPECT_TRUE(blocked->GetUpdatable());
    // The board fades away and the time runs.
    world.Frames(1.0f);
    EXPECT_EQ(scene.GetLayout().FindPart(CSceneDuskhollow::TAG_START_PICTURE)->GetColor().GetA(), 0u);
    EXPECT_NEAR(scene.GetLevelTime(), 1.0f, 0.05f);
}

TEST_F(GameSceneTest, LosingTheFocusPausesALevelWithoutAWindowShown)
{
    CSceneDuskhollow& scene = Open(3);
    Begin(scene);
    CPauseWindow* pause = scene.GetPauseWindow();
    CWinWindow* win = scene.GetWinWindow();
    const struct
    {
        bool pauseShown, winShown;
        int type;
        bool pauseAfter;
    } cases[] = {
        {false, false, 0, false}, {false, false, 1, true}, {true, false, 1, true}, {false, true, 1, false},
    };
    for (const auto& c : cases)
    {
        if (c.pauseShown)
            pause->Show();
        if (c.winShown)
            win->Show();
        world.Frames(0.3f);
        scene.GetInfoPanel()->Show(Vector(), true);
        scene.OnFocusChange(c.type);
        EXPECT_EQ(pause->IsShown(), c.pauseAfter) << c.pauseShown << c.winShown << c.type;
        // The information panel goes when the pause comes.
        EXPECT_EQ(scene.GetInfoPanel()->IsShowPending(), !(c.pauseAfter && !c.pauseShown)) << c.type;
        for (CWindowWidget* window : {static_cast<CWindowWidget*>(pause), static_cast<CWindowWidget*>(win)})
        {
            if (window->IsShown())
                window->Hide();
        }
        world.Frames(0.3f);
    }
}

TEST_F(GameSceneTest, TheHudFollowsTheScreensWidth)
{
    CSceneDuskhollow& fresh = world.OpenGameScene();
    // Without a level the HUD is left as the layout has it.
    auto* pauseButton = fresh.GetLayout().FindPart<CButtonWidget>(CSceneDuskhollow::TAG_PAUSE_BUTTON);
    ASSERT_NE(pauseButton, nullptr);
    pauseButton->SetAnchor(HS_DR);
    fresh.OnRenderChange(1);
    EXPECT_EQ(pauseButton->GetAnchor(), HS_DR);
    EXPECT_EQ(fresh.GetPauseButton(), nullptr);

    CSceneDuskhollow& scene = Open(3);
    const struct
    {
        float width;
        int pauseSpot, craftSpot;
        float pauseX, craftX;
        bool wideLayers;
    } cases[] = {
        {1366.0f, HS_UL, HS_UR, 10.0f, -10.0f, true},
        {1024.0f, HS_MU, HS_MU, -470.0f, 470.0f, false},
        {1100.0f, HS_MU, HS_MU, -470.0f, 470.0f, false}, // not wider than the minimal width
        {1101.0f, HS_UL, HS_UR, 10.0f, -10.0f, true},
    };
    for (const auto& c : cases)
    {
        Vector design(c.width, 768.0f);
        world.App().m_SystemInfo.FitViewport(Vector(c.width, 768.0f), design);
        scene.OnRenderChange(1);
        CBaseWidget* pause = scene.GetPauseButton();
        ASSERT_NE(pause, nullptr);
        auto* craft = scene.GetLayout().FindPart<CButtonWidget>(CSceneDuskhollow::TAG_CRAFT_BUTTON);
        ASSERT_NE(craft, nullptr);
        EXPECT_EQ(pause->GetAnchor(), c.pauseSpot) << c.width;
        EXPECT_EQ(pause->GetHotSpot(), c.pauseSpot) << c.width;
        EXPECT_EQ(pause->GetPosition().x, c.pauseX) << c.width;
        EXPECT_EQ(craft->GetAnchor(), c.craftSpot) << c.width;
        EXPECT_EQ(craft->GetPosition().x, c.craftX) << c.width;
        for (int tag : scene.GetWideModeLayers())
            EXPECT_EQ(scene.GetLayout().FindPart(tag)->IsVisible(), c.wideLayers) << c.width << " layer " << tag;
        EXPECT_EQ(scene.GetSize().x, c.width);
        // The goals reach the right edge of the screen.
        CBaseWidget* goals = scene.GetLayout().FindPart(CGameTasks::TAG_PANEL);
        EXPECT_EQ(scene.GetTasks()->GetPanelWidth(), c.width - goals->GetPosition().x) << c.width;
    }
    EXPECT_EQ(scene.GetWideModeLayers(), (std::vector<int>{320, 321}));
}

TEST_F(GameSceneTest, TheCurrentScenePointerPassesToTheSceneThatPlaysOn)
{
    CSceneDuskhollow& first = Open(3);
    Begin(first);
    first.RestartLevel();
    // The cover fades in, then the new scene takes over and the first one goes.
    ASSERT_TRUE(world.FramesUntil([&] { return world.CurrentScene() != &first; }, 2.0f));
    auto* second = dynamic_cast<CSceneDuskhollow*>(world.CurrentScene());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(g_GameScene, second);
    EXPECT_EQ(second->GetLevel(), 3);
    world.Frames(0.1f); // the first scene is deleted after its frame
    EXPECT_EQ(g_GameScene, second);
    Ready(*second);
    EXPECT_EQ(second->GetTasks()->GetTasks().size(), 1u);
    Begin(*second);
    // The next level is the following number, announced to the scripts.
    TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, "g_Array['before_next_level'] = function() g_Next = this:GetTag() end");
    second->SetTag(77);
    second->NextLevel();
    EXPECT_EQ(second->GetLevel(), 4);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Next"), "77");
    ASSERT_TRUE(world.FramesUntil([&] { return world.CurrentScene() != second; }, 2.0f));
    EXPECT_EQ(dynamic_cast<CSceneDuskhollow*>(world.CurrentScene())->GetLevel(), 4);
    // A scene that goes without handing over leaves no pointer behind.
    TVZ::tarvel::managers::CScenesManager::GetInstance().SetScene(nullptr);
    world.Frames(0.1f);
    EXPECT_EQ(g_GameScene, nullptr);
}

TEST_F(GameSceneTest, AReloadStopsTheLevelsAmbienceBeforePlayingItAgain)
{
    CSceneDuskhollow& scene = Open(3);
    Begin(scene);
    world.soundCalls.calls.clear();
    scene.OnReload();
    world.Frames(0.5f);
    const std::vector<std::string>& calls = world.soundCalls.calls;
    const auto at = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    ASSERT_LT(at("stop amb_a"), static_cast<long>(calls.size()));
    EXPECT_LT(at("stop amb_a"), at("play amb_a"));
    EXPECT_LT(at("stop amb_b"), at("play amb_b"));
    // The reload built the level once more, with one set of its parts.
    EXPECT_EQ(scene.GetTasks()->GetTasks().size(), 1u);
    EXPECT_EQ(scene.GetWideModeLayers().size(), 4u); // the list grows with each start
    // A bonus-chapter level reads its own sound list.
    world.WriteData("xml/config/ballance_gv.xml", "<levels><level id='7' time='50' skin='night' start_resources='0,0,0,0,0'/>"
                                                  "</levels><houses><house levels='1' level_0='1'/></houses>");
    ReadTables();
    world.WriteData("xml/levels_gv/7/scene.xml", SCENE_FILE);
    world.WriteData("xml/levels_gv/7/path.xml", LevelFile(""));
    world.WriteData("xml/levels_gv/7/sounds.xml", "<sounds/>");
    scene.StartLevel(7, true);
    world.Frames(0.5f);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "load xml/levels_gv/7/sounds.xml"), calls.end());
}

TEST_F(GameSceneTest, BadLevelDataIsReportedAndTheSceneRunsOn)
{
    world.LoadBalance("<levels><level id='4' time='70' skin='night' start_resources='1,2,3'/></levels>"
                      "<houses><house levels='1' level_0='1'/></houses>",
                      "<levels/><houses><house levels='1' level_0='1'/></houses>");
    world.WriteData("xml/levels/4/scene.xml", SCENE_FILE);
    world.WriteData("xml/levels/4/path.xml", LevelFile("g_Tasks:Add(9, 5) g_Tasks:Add(E_TASK_FOOD, 5) error('broken')"));
    // A level above the chapters, which no balance file has.
    world.WriteData("xml/levels/46/scene.xml", SCENE_FILE);
    world.WriteData("xml/levels/46/path.xml", LevelFile(""));
    const struct
    {
        int level;
        const char* message; // a part of the error line
        std::vector<int> counters;
        size_t tasks;
    } cases[] = {
        {4, "broken", {1, 2, 3, 0, 0}, 1},           // fewer start resources, a bad task, a failing script
        {4, "unknown kind 9", {1, 2, 3, 0, 0}, 1},
        {46, "Level 46 has no balance record", {0, 0, 0, 0, 0}, 0},
        {12, "xml/levels/12/", {0, 0, 0, 0, 0}, 0}, // no level folder at all
    };
    for (const auto& c : cases)
    {
        console.Clear();
        CSceneDuskhollow& scene = Open(c.level);
        const std::vector<std::string> lines = console.Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.rfind("ERROR: ", 0) == 0 && line.find(c.message) != std::string::npos;
        })) << c.message;
        for (int i = 0; i < CGameResources::COUNT; ++i)
            EXPECT_EQ(scene.GetResources().Get(i), c.counters[static_cast<size_t>(i)]) << c.level << " " << i;
        EXPECT_EQ(scene.GetTasks()->GetTasks().size(), c.tasks) << c.level;
        Begin(scene);
        world.Frames(0.5f);
        EXPECT_GT(scene.GetLevelTime(), 0.0f) << c.level;
    }
}

TEST_F(GameSceneTest, AMissingLayoutIsReportedAndTheLevelStillRuns)
{
    world.RemoveData("xml/screens/Duskhollow/Duskhollow.xml");
    CSceneDuskhollow& scene = world.OpenGameScene();
    scene.StartLevel(3, false);
    Ready(scene);
    EXPECT_TRUE(console.HasErrors());
    // The parts went onto the scene itself; without the start overlay the level runs at once.
    ASSERT_NE(scene.GetTasks(), nullptr);
    EXPECT_EQ(scene.GetTasks()->GetParent(), &scene);
    EXPECT_FALSE(scene.IsPaused());
    scene.GetPreloader()->OnMouseUp(Vector(), 0);
    world.Frames(1.0f);
    EXPECT_GT(scene.GetLevelTime(), 0.5f);
    EXPECT_EQ(scene.GetTasks()->GetTasks().size(), 1u);
}
