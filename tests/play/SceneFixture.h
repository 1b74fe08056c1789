#pragma once

// A game scene as the program makes it, on the shipped layouts and texts, playing small levels of
// the test's own (a house, the hero and a finish in a row; level 3 has a wood task and 4 wood to
// start with), in the normal game mode.
#include "ConsoleCapture.h"
#include "GameWorld.h"

#include "level/BalanceConfig.h"
#include "play/GameTasks.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "profiles/RunnerPlayer.h"
#include "ui/TextWidget.h"

#include <gtest/gtest.h>

#include <string>

// A small level of the test's own: three points in a row, the house at 0, the hero at 1, the
// finish at 2; its scripts add the tasks it is given.
inline std::string LevelFile(const std::string& afterInit, const std::string& finish = "")
{
    return "<points>"
           "<point id='0' x='-200' y='100' initS='g_GameHelper:SetHousePoint(this)'><neighbours><neighbour id='1'/></neighbours></point>"
           "<point id='1' x='0' y='100' initS='g_GameHelper:SetZarvokhPoint(this)'><neighbours><neighbour id='0'/><neighbour id='2'/></neighbours></point>"
           "<point id='2' x='200' y='100' initS='g_GameHelper:SetFinishPoint(this)'><neighbours><neighbour id='1'/></neighbours></point>"
           "</points><objects/><settings before_init='' after_init=\"" + afterInit + "\" finish=\"" + finish + "\"/>";
}

inline const char* const SCENE_FILE = "<scene><object type='container' name='objects' tag='300' touch='true'/></scene>";

class SceneFixture : public ::testing::Test
{
protected:
    SceneFixture()
    {
        world.LoadTexts();
        world.UseOwnLevels();
        // The relaxed mode (a new profile's) never runs the clock.
        world.Player().SetMode(GAME_MODE_NORMAL);
        // The tables as files: a reload reads them again.
        world.WriteData("xml/config/ballance.xml",
                        "<levels>"
                        "<level id='3' time='70' bonus_type='2' skin='night' ambience='amb_a' ambience_2='amb_b' start_resources='0,4,0,0,0'/>"
                        "</levels><houses><house levels='1' level_0='1'/></houses>");
        world.WriteData("xml/config/ballance_gv.xml", "<levels/><houses><house levels='1' level_0='1'/></houses>");
        world.soundCalls.Allow("amb_a");
        world.soundCalls.Allow("amb_b");
        ReadTables();
        world.WriteData("xml/levels/3/scene.xml", SCENE_FILE);
        world.WriteData("xml/levels/3/path.xml", LevelFile("g_Tasks:Add(E_TASK_WOOD, 10)"));
        // Level 4, the next one, has no balance record.
        world.WriteData("xml/levels/4/scene.xml", SCENE_FILE);
        world.WriteData("xml/levels/4/path.xml", LevelFile(""));
    }

    // The balance tables as the files now have them (the cache may hold the former ones).
    void ReadTables()
    {
        world.App().m_ResourceManager.UnloadUnused();
        CBalanceConfig::GetInstance().Load();
    }
    // A new game scene that plays a level up to its preloader's prompt.
    CSceneDuskhollow& Open(int level)
    {
        CSceneDuskhollow& scene = world.OpenGameScene();
        scene.StartLevel(level, false);
        Ready(scene);
        return scene;
    }
    void Ready(CSceneDuskhollow& scene)
    {
        EXPECT_TRUE(world.FramesUntil([&] { return scene.GetPreloader() && scene.GetPreloader()->IsReady(); }));
    }
    // The player starts the level: the preloader goes, then the first click on the overlay.
    void Begin(CSceneDuskhollow& scene)
    {
        ASSERT_NE(scene.GetPreloader(), nullptr);
        scene.GetPreloader()->OnMouseUp(TVZ::Vector(), 0);
        world.Frames(0.3f);
        ASSERT_EQ(scene.GetPreloader(), nullptr);
        TVZ::tarvel::ui::CBaseWidget* overlay = scene.GetLayout().GetStartOverlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(scene.OnStartScreenEvent(overlay, TVZ::tarvel::ui::BW_MOUSE_UP, TVZ::tarvel::ui::CBaseWidget_EventData()), TVZ::tarvel::ui::RC_CONSUMED);
        world.Frames(0.1f);
    }
    static std::wstring LineText(const CGameTasks::STask& task)
    {
        return task.line.Get() ? task.line.Get()->GetText() : L"";
    }

    ConsoleCapture console;
    GameWorld world{true};
};
