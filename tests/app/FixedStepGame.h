#pragma once

// The program object as the program's main sets it up, opening on the game scene, on a clock
// that moves only when the test moves `now` (by a fixed step in each update turn), so that a
// run is the same every time.
#include "EntryPoint.h"
#include "Handlers.h"
#include "TemporaryHome.h"

#include "core/GameApplication.h"
#include "platform/TimeManager.h"

#include <cstdint>

#include <gtest/gtest.h>

inline TVZ::CGameApplication& SetUpFixedStepGame(int64_t& now)
{
    TVZ::CGameApplication& app = SetUpGame();
    app.m_Config.SetString("start_scene", "game");
    app.m_TimeManager = new TVZ::CTimeManager([&now] { return now; });
    app.m_TimeManager->Init();
    return app;
}

// Runs the program in a temporary home on the fixed step: the player takes a turn before each
// update (until its Turn returns false) and looks at each drawn frame; the run ends when the
// player is done or after maxTurns. Returns the turns taken.
template <class TPlayer>
int PlayFixedStep(TPlayer& player, const char* homeName, int stepMs, int maxTurns)
{
    const TemporaryHome home(homeName);
    EXPECT_FALSE(home.Path().empty());
    int64_t now = 100000;
    TVZ::CGameApplication& app = SetUpFixedStepGame(now);
    int turns = 0;
    bool playing = true;
    app.SetUpdateHandler([&] {
        now += stepMs;
        if (playing)
            playing = player.Turn(++turns);
        HandleUpdate();
        if (!playing || turns > maxTurns)
            app.m_QuitRequested = true;
    });
    app.SetDrawHandler([&] {
        HandleDraw();
        player.AfterDraw();
    });
    app.Run();
    return turns;
}
