// The end of a level and what comes after it: the finish in its three forms, the requests to
// play on or to leave (the survey, the credits after the last level of a chapter, the next
// scene), the survey window, the replay's file name, and the scene's keys.
#include "SceneFixture.h"

#include "core/StringUtils.h"
#include "editor/SceneEditor.h"
#include "editor/OutsideEditor.h"
#include "frontend/scenes/SceneMap.h"
#include "managers/ScenesManager.h"
#include "play/GameInventoryManager.h"
#include "play/InfoPanel.h"
#include "play/windows/PauseWindow.h"
#include "play/windows/WinWindow.h"
#include "script/LuaManager.h"
#include "ui/ButtonWidget.h"
#include "ui/WidgetRegistry.h"
#include "windows/CreditsWindow.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace TVZ::tarvel::ui;

namespace
{
constexpr int KEY_ESCAPE = 0x1B;

class LevelFlowTest : public SceneFixture
{
protected:
    LevelFlowTest()
    {
        // A scene the start scene's name leads back to.
        TVZ::tarvel::managers::CScenesManager::GetInstance().RegisterScene("start", [] {
            auto* start = TVZ::tarvel::Create<CBaseWidget>();
            start->SetName("start");
            return start;
        });
        world.Config().SetString("start_scene", "start");
    }
    void Run(const std::string& text) { TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, text); }
    CSceneDuskhollow& Playing(int level)
    {
        CSceneDuskhollow& scene = Open(level);
        Begin(scene);
        return scene;
    }
    static void Key(CSceneDuskhollow& scene, int key, CBaseWidget_EventType type = BW_KEY_UP)
    {
        CBaseWidget_EventData data;
        data.key = key;
        scene.OnKeyEvent(&scene, type, data);
    }
};
} // namespace

TEST_F(LevelFlowTest, FinishingShowsTheWinWindowAsTheLevelAsks)
{
    const struct
    {
        bool manual, force;
        bool finishScript;   // the level's finish script ran
        bool hookAtOnce;     // "before_win" ran at once
        bool windowAtOnce;   // the win window is shown at once
        bool windowLater;    // ... or 0.5 s later
    } cases[] = {
        {true, false, true, false, false, false},
        {true, true, false, true, true, true},
        {false, false, false, true, false, true},
        {false, true, false, true, false, true},
    };
    world.WriteData("xml/levels/3/path.xml", LevelFile("g_Tasks:Add(E_TASK_WOOD, 10)", "g_FinishRan = true"));
    for (const auto& c : cases)
    {
        CSceneDuskhollow& scene = Playing(3);
        Run("g_FinishRan = nil g_Won = nil g_Array['before_win'] = function() g_Won = this:GetTag() end");
        scene.SetTag(55);
        scene.SetManualFinish(c.manual);
        scene.SetLevelTime(80.0f); // two stars
        CWinWindow* win = scene.GetWinWindow();
        scene.FinishLevel(c.force);
        EXPECT_EQ(GameWorld::LuaGlobal("g_FinishRan"), c.finishScript ? "true" : "") << c.manual << c.force;
        EXPECT_EQ(GameWorld::LuaGlobal("g_Won"), c.hookAtOnce ? "55" : "") << c.manual << c.force;
        EXPECT_EQ(win->IsShown(), c.windowAtOnce) << c.manual << c.force;
        world.Frames(0.4f);
        EXPECT_EQ(win->IsShown(), c.windowAtOnce) << c.manual << c.force;
        world.Frames(0.3f); // the queue's steps take a frame each
        EXPECT_EQ(win->IsShown(), c.windowLater) << c.manual << c.force;
        if (c.windowLater)
        {
            EXPECT_TRUE(win->GetStar(1)->IsVisible());
            EXPECT_FALSE(win->GetStar(2)->IsVisible());
            // A second finish shows nothing more.
            world.sounds.clear();
            scene.FinishLevel(true);
            world.Frames(1.0f);
            EXPECT_EQ(std::count(world.sounds.begin(), world.sounds.end(), "game_win_window"), 0);
            win->Hide(); // (its answer, "replay", goes to this scene)
            world.Frames(0.3f);
        }
    }
}

TEST_F(LevelFlowTest, TheRequestsOfTheEndOfALevel)
{
    struct Case
    {
        const char* what;
        int level;
        bool gv, survey, next;
        const char* shows; // "scene <level>", "survey", "credits", "map"
    };
    const Case cases[] = {
        {"restart", 3, false, false, false, "scene 3"},
        {"next", 3, false, false, true, "scene 4"},
        {"survey on the level asked", 3, false, true, false, "survey"},
        {"after the main campaign", 45, false, false, true, "credits"},
        {"after the bonus chapter", 15, true, false, true, "credits"},
        {"to a level not made", 4, false, false, true, "map"}, // there is no level 5
    };
    world.WriteData("xml/config/ballance.xml",
                    "<levels><level id='3' time='70' skin='night' start_resources='0,4,0,0,0'/>"
                    "<level id='45' time='70' skin='night' start_resources='0,0,0,0,0'/></levels>"
                    "<houses><house levels='1' level_0='1'/></houses>");
    world.WriteData("xml/config/ballance_gv.xml", "<levels><level id='15' time='70' skin='night' start_resources='0,0,0,0,0'/>"
                                                  "</levels><houses><house levels='1' level_0='1'/></houses>");
    ReadTables();
    for (int level : {45})
    {
        world.WriteData("xml/levels/" + std::to_string(level) + "/scene.xml", SCENE_FILE);
        world.WriteData("xml/levels/" + std::to_string(level) + "/path.xml", LevelFile(""));
    }
    world.WriteData("xml/levels_gv/15/scene.xml", SCENE_FILE);
    world.WriteData("xml/levels_gv/15/path.xml", LevelFile(""));
    for (const Case& c : cases)
    {
        world.Config().SetBool("survey", c.survey);
        world.Config().SetInt("survey_level", 3);
        CSceneDuskhollow& scene = world.OpenGameScene();
        scene.StartLevel(c.level, c.gv);
        Ready(scene);
        Begin(scene);
        world.soundCalls.calls.clear();
        if (c.next)
            scene.NextLevel();
        else
            scene.RestartLevel();
        world.Frames(0.5f);
        const std::string shows = c.shows;
        if (shows == "map")
        {
            EXPECT_TRUE(world.FramesUntil([] { return dynamic_cast<CSceneMap*>(GameWorld::CurrentScene()) != nullptr; }, 1.0f))
                << c.what;
            EXPECT_TRUE(console.Contains("ERROR: There is no level 5 (no xml/levels/5/path.xml): back to the map"));
            continue;
        }
        auto* now = dynamic_cast<CSceneDuskhollow*>(GameWorld::CurrentScene());
        ASSERT_NE(now, nullptr) << c.what;
        if (shows.rfind("scene ", 0) == 0)
        {
            EXPECT_NE(now, &scene) << c.what;
            EXPECT_EQ(now->GetLevel(), std::stoi(shows.substr(6))) << c.what;
            EXPECT_EQ(g_GameScene, now) << c.what;
            // The former level's ambience and sounds stop at the hand-over.
            EXPECT_NE(std::find(world.soundCalls.calls.begin(), world.soundCalls.calls.end(), "stop group sounds"),
                      world.soundCalls.calls.end());
            continue;
        }
        // The scene stays, with a window over it.
        EXPECT_EQ(now, &scene) << c.what;
        EXPECT_FALSE(scene.HasStartRequest()) << c.what;
        if (shows == "survey")
        {
            CBaseWidget* survey = scene.GetChildren().back();
            auto* quit = dynamic_cast<CButtonWidget*>(survey->GetChildByTag(100, true));
            ASSERT_NE(quit, nullptr);
            // Everything below it waits: a press anywhere is taken by the survey.
            EXPECT_EQ(survey->OnMouseDown(TVZ::Vector(600, 300), 0), RC_CONSUMED);
            quit->m_ClickHandler(quit, ButtonEvent_Clicked);
            EXPECT_TRUE(world.App().m_QuitRequested);
            world.App().m_QuitRequested = false;
            continue;
        }
        CCreditsWindow* credits = CKeptWindow<CCreditsWindow>::Get();
        ASSERT_NE(credits, nullptr) << c.what;
        EXPECT_TRUE(credits->IsShown()) << c.what;
        EXPECT_EQ(credits->GetParent(), &scene);
        // After the main campaign of the larger edition the credits announce the bonus chapter,
        // once they are shown.
        CConfirmWindow* notice = CKeptWindow<CConfirmWindow>::Get();
        const bool announced = notice && notice->IsShown() && notice->GetParent() == credits;
        EXPECT_EQ(announced, !c.gv) << c.what;
        EXPECT_FALSE(credits->IsUnlockNoticePending()) << c.what;
        if (announced)
        {
            notice->Hide();
            world.Frames(0.3f);
        }
        credits->Hide();
        world.Frames(0.5f);
        // Closing them leads to the map of the chapter played.
        const auto* map = dynamic_cast<CSceneMap*>(GameWorld::CurrentScene());
        ASSERT_NE(map, nullptr) << c.what;
        EXPECT_EQ(map->IsBonusChapter(), c.gv) << c.what;
    }
}

TEST_F(LevelFlowTest, LeavingALevelGoesToTheMapOfItsChapter)
{
    world.WriteData("xml/levels_gv/3/path.xml", LevelFile(""));
    world.WriteData("xml/levels_gv/3/scene.xml", SCENE_FILE);
    for (bool gv : {false, true})
    {
        CSceneDuskhollow& scene = world.OpenGameScene();
        scene.StartLevel(3, gv);
        Ready(scene);
        Begin(scene);
        world.soundCalls.calls.clear();
        scene.ExitToMap();
        // The cover fades in first.
        world.Frames(0.1f);
        EXPECT_EQ(GameWorld::CurrentScene(), &scene);
        EXPECT_GT(scene.GetLayout().FindPart(CSceneDuskhollow::TAG_COVER)->GetColor().GetA(), 0u);
        ASSERT_TRUE(world.FramesUntil([] { return dynamic_cast<CSceneMap*>(GameWorld::CurrentScene()) != nullptr; }, 1.0f));
        EXPECT_EQ(dynamic_cast<CSceneMap*>(GameWorld::CurrentScene())->IsBonusChapter(), gv);
        const std::vector<std::string>& calls = world.soundCalls.calls;
        for (const char* call : {"stop group sounds"})
            EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
        if (!gv)
        {
            for (const char* call : {"stop amb_a", "stop amb_b"})
                EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
        }
        world.Frames(0.1f);
        EXPECT_EQ(g_GameScene, nullptr);
    }
}

TEST_F(LevelFlowTest, TheReplayIsNamedAfterTheLevelAndTheLocalTime)
{
    std::tm when{};
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 4;
    when.tm_sec = 9;
    EXPECT_EQ(CSceneDuskhollow::GetReplayFileName(12, when), "replay_level_12_2024-03-05 07_04_09.xml");
}

TEST_F(LevelFlowTest, EscapePausesTheLevelAndOnlyKeyUpsAct)
{
    CSceneDuskhollow& scene = Playing(3);
    CPauseWindow* pause = scene.GetPauseWindow();
    Key(scene, KEY_ESCAPE, BW_KEY_DOWN);
    EXPECT_FALSE(pause->IsShown());
    scene.GetInfoPanel()->Show(TVZ::Vector(), true);
    Key(scene, KEY_ESCAPE);
    EXPECT_TRUE(pause->IsShown());
    EXPECT_FALSE(scene.GetInfoPanel()->IsShowPending());
    // The shown pause window stops the level.
    world.Frames(0.3f);
    const float time = scene.GetLevelTime();
    world.Frames(0.5f);
    EXPECT_EQ(scene.GetLevelTime(), time);
    // Without cheats the debug keys do nothing.
    Key(scene, 0x4D); // M
    EXPECT_EQ(scene.GetResources().Get(E_RESOURCE_FOOD), 0);
}

TEST_F(LevelFlowTest, TheDebugKeysWithCheats)
{
    world.Config().SetBool("cheats", true);
    CSceneDuskhollow& scene = Playing(3);
    Key(scene, 0x4D); // M: 500 of each resource
    for (int i = 0; i < CGameResources::COUNT; ++i)
        EXPECT_EQ(scene.GetResources().Get(i), i == E_RESOURCE_WOOD ? 504 : 500) << i;
    Key(scene, 0x59); // Y: a food item into the bar, H takes it again
    EXPECT_EQ(scene.GetInventoryManager()->GetShownCount("food"), 1);
    Key(scene, 0x48);
    EXPECT_EQ(scene.GetInventoryManager()->GetShownCount("food"), 0);
    // B hides the HUD and shows it again; the marks 110-112 stay hidden.
    CBaseWidget* counters = scene.GetLayout().FindPart(CSceneDuskhollow::TAG_HUD_TOGGLE);
    Key(scene, 0x42);
    EXPECT_FALSE(counters->IsVisible());
    EXPECT_FALSE(scene.GetLayout().FindPart(110)->IsVisible());
    Key(scene, 0x42);
    EXPECT_TRUE(counters->IsVisible());
    EXPECT_FALSE(scene.GetLayout().FindPart(110)->IsVisible());
    // U wins the level with three stars.
    scene.SetLevelTime(500.0f);
    Key(scene, 0x55);
    EXPECT_EQ(world.Player().GetLevelStars(3), 3);
    world.Frames(0.6f);
    EXPECT_TRUE(scene.GetWinWindow()->IsShown());
    // Page Down builds the next level in the same scene.
    Key(scene, 0x22);
    EXPECT_EQ(scene.GetLevel(), 4);
    EXPECT_EQ(g_GameScene, &scene);
    // Page Up and Down go to the nearest level made, over the numbers of levels not made.
    world.WriteData("xml/levels/7/scene.xml", SCENE_FILE);
    world.WriteData("xml/levels/7/path.xml", LevelFile(""));
    Key(scene, 0x22);
    EXPECT_EQ(scene.GetLevel(), 7);
    Key(scene, 0x21);
    EXPECT_EQ(scene.GetLevel(), 4);
}

TEST_F(LevelFlowTest, F3OpensTheLevelEditorOnTheLevelPlayed)
{
    world.Config().SetBool("cheats", true);
    CSceneDuskhollow& scene = Playing(3);
    ASSERT_EQ(g_SceneEditor, nullptr);
    Key(scene, 0x72); // F3
    auto* editor = dynamic_cast<CSceneEditor*>(g_SceneEditor);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetLevel(), 3);
    EXPECT_FALSE(editor->IsGVLevel());
    EXPECT_EQ(GameWorld::CurrentScene(), editor);
    // The game scene is no longer the current one: the world no longer reaches it.
    EXPECT_EQ(g_GameScene, nullptr);
    EXPECT_FALSE(console.HasErrors());
}

TEST_F(LevelFlowTest, UStoresThreeStarsWhateverTheTimeAndWins)
{
    // Level 4 is not complete (it has no task): only the key stores a result.
    world.Config().SetBool("cheats", true);
    CSceneDuskhollow& scene = Playing(4);
    ASSERT_FALSE(scene.IsLevelComplete());
    scene.SetLevelTime(500.0f);
    ASSERT_EQ(world.Player().GetLevelStars(4), -1);
    Key(scene, 0x55);
    EXPECT_EQ(world.Player().GetLevelStars(4), 3);
    EXPECT_EQ(world.Player().GetLevelStarsGV(4), -1);
    world.Frames(0.6f);
    EXPECT_TRUE(scene.GetWinWindow()->IsShown());
}

TEST_F(LevelFlowTest, TheScriptConsoleRunsWhatTheOutsideEditorWrote)
{
    // The "editor" copies a prepared snippet over the empty one it is given.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("tvz_console_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "Resources");
    world.App().m_SystemInfo.m_DataFolder = TVZ::Utf8ToWide((folder / "Resources").string() + "/");
    const std::filesystem::path prepared = folder / "prepared.lua";
    std::ofstream(prepared) << "g_Console = this:GetTag()";
    world.Config().SetString("text_editor", "cp " + prepared.string());
    world.Config().SetBool("cheats", true);
    CSceneDuskhollow& scene = Playing(3);
    scene.SetTag(31);
    EXPECT_EQ(COutsideEditor::GetSnippetFolder(), (folder / "Tools" / "notepad" / "tmp").string() + "/");
    Key(scene, 0x74); // F5
    EXPECT_EQ(GameWorld::LuaGlobal("g_Console"), "31");
    EXPECT_TRUE(std::filesystem::exists(folder / "Tools" / "notepad" / "tmp" / "debug_script.lua"));
    // An editor that cannot be started is reported, and nothing runs.
    console.Clear();
    world.Config().SetString("text_editor", "no-such-editor-program --wait");
    Run("g_Console = nil");
    Key(scene, 0x74);
    EXPECT_TRUE(console.HasErrors());
    EXPECT_EQ(GameWorld::LuaGlobal("g_Console"), "");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
