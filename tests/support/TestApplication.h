#pragma once

#include "core/GameApplication.h"
#include "platform/OperatingSystem.h"

#include <cstdint>
#include <string>

// An application object as the program's main sets it up (1366 x 768 window and full screen,
// 1024 x 768 design, the view fitted to the window), on a fake clock and a fake screen,
// published as g_Application while it lives. No window is created.
class TestApplication
{
public:
    TestApplication();
    ~TestApplication();
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

    TVZ::CGameApplication& App() { return *m_App; }
    TVZ::COperatingSystem& Os() { return *m_Os; }

    // Moves the fake clock on by whole milliseconds.
    void Advance(int64_t milliseconds) { m_Now += milliseconds; }
    // The screen the platform sees.
    void SetScreen(int width, int height, float dpi = 96.0f);
    // Init and the data files then see the program at this path (its data in "Resources" beside it).
    void UseExecutable(const std::string& path);
    // One Update and Draw, as a loop turn does, after the clock moved on.
    void Turn(int64_t milliseconds);

private:
    TVZ::CGameApplication* m_App;
    TVZ::COperatingSystem* m_Os;
    TVZ::CGameApplication* m_Previous;
    int64_t m_Now = 100000;
    TVZ::SScreenInfo m_Screen;
};
