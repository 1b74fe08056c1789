#pragma once

// The program object playing the shipped level 15 (the start scene "game") through its event
// path: the player clicks the preloader's prompt, then the level; the level's goals are done by
// script and the script call Finish wins the level. Each update turn moves a fixed clock on by
// 20 ms, so a run is the same every time.
#include "GameWorld.h"
#include "Handlers.h"
#include "WindowClicks.h"

#include "core/GameApplication.h"
#include "platform/TimeManager.h"
#include "play/LevelPreloader.h"
#include "play/SceneDuskhollow.h"
#include "play/windows/WinWindow.h"
#include "script/LuaManager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

class LevelRun
{
public:
    static constexpr int MAX_TURNS = 3000; // a bound, should the level never be won
    static constexpr int64_t STEP_MS = 20;

    enum EStage
    {
        STAGE_LOADING,  // the preloader builds the level
        STAGE_STARTING, // the first click on the level is on its way
        STAGE_PLAYING,  // the level runs: its goals are done by script
        STAGE_FINISHED, // the goals are done: Finish is called
        STAGE_WON,      // the win window is shown
        STAGE_DONE      // the stars have landed
    };

    explicit LevelRun(TVZ::CGameApplication& app) : m_App(app)
    {
        // The windows kept by an earlier program object of the test run are not this one's.
        GameWorld::ForgetKeptWindows();
        app.m_Config.SetString("start_scene", "game");
        app.m_TimeManager = new TVZ::CTimeManager([this] { return m_Now; });
    }

    // One update turn: the program's update, then the next player's step of the stage.
    void Turn()
    {
        m_Now += STEP_MS;
        ++m_Turns;
        HandleUpdate();
        CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
        switch (m_Stage)
        {
        case STAGE_LOADING:
            if (scene && scene->GetPreloader() && scene->GetPreloader()->IsReady())
            {
                Click(TVZ::Vector(0.0f, 250.0f, 0.0f)); // the prompt
                m_Stage = STAGE_STARTING;
            }
            break;
        case STAGE_STARTING:
            if (scene && !scene->GetPreloader() && scene->IsPaused() && ++m_Wait > 5)
                Click(TVZ::Vector(0.0f, 100.0f, 0.0f)); // the level
            if (scene && !scene->IsPaused())
                m_Stage = STAGE_PLAYING;
            break;
        case STAGE_PLAYING:
            // 20 food and 16 more wood (the level starts with 4).
            TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, "g_Tasks:Complete(E_TASK_FOOD, 20) g_Tasks:Complete(E_TASK_WOOD, 16)");
            m_Stage = STAGE_FINISHED;
            break;
        case STAGE_FINISHED:
            if (scene && scene->IsLevelComplete() && !m_FinishCalled)
            {
                TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, "g_GameHelper:Finish()");
                m_FinishCalled = true;
                m_Wait = 0;
            }
            if (scene && scene->GetWinWindow() && scene->GetWinWindow()->IsShown())
                m_Stage = STAGE_WON;
            break;
        case STAGE_WON:
            if (++m_Wait * STEP_MS > 3000)
                m_Stage = STAGE_DONE;
            break;
        case STAGE_DONE:
            break;
        }
        if (m_Turns > MAX_TURNS)
            m_App.m_QuitRequested = true;
    }

    ~LevelRun() { GameWorld::ForgetKeptWindows(); }

    EStage GetStage() const { return m_Stage; }
    int GetTurns() const { return m_Turns; }

private:
    TVZ::CGameApplication& m_App;
    int64_t m_Now = 1000;
    int m_Turns = 0;
    int m_Wait = 0;
    bool m_FinishCalled = false;
    EStage m_Stage = STAGE_LOADING;
};
