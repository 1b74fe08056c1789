#pragma once

// The program object as the program's main sets it up, opening on the game scene, on a clock
// that moves only when the test moves `now` (by a fixed step in each update turn), so that a
// run is the same every time.
#include "EntryPoint.h"

#include "core/GameApplication.h"
#include "platform/TimeManager.h"

#include <cstdint>

inline TVZ::CGameApplication& SetUpFixedStepGame(int64_t& now)
{
    TVZ::CGameApplication& app = SetUpGame();
    app.m_Config.SetString("start_scene", "game");
    app.m_TimeManager = new TVZ::CTimeManager([&now] { return now; });
    app.m_TimeManager->Init();
    return app;
}
