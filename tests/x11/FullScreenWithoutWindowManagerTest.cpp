// Needs a real X display (the tests of this folder run under Xvfb, with no window manager).
#include "TestApplication.h"

#include "RealWindowSize.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace TVZ;

namespace
{
// The events of a moment, through the window's handling.
void Settle(COperatingSystem& os)
{
    // Events from the X server arrive some time after a request, so 300 ms are spent polling
    // instead of draining the queue once. SDL_TICKS_PASSED also stays right when the tick counter
    // wraps.
    const Uint32 end = SDL_GetTicks() + 300;
    while (!SDL_TICKS_PASSED(SDL_GetTicks(), end))
    {
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            os.HandleEvent(event);
        }
        SDL_Delay(5);
    }
}
} // namespace

TEST(FullScreenWithoutWindowManager, TheWindowCoversTheScreenAndThePictureHasItsRealSize)
{
    // Another video driver, such as a dummy one, has no X window to measure, so the test skips
    // instead of failing.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::strcmp(driver, "x11") != 0)
        GTEST_SKIP() << "needs SDL_VIDEODRIVER=x11 and an X display";
    if (!HasXServer())
        GTEST_SKIP() << "no X server answers on DISPLAY=\"" << (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "")
                     << "\" (dev.sh runs these tests under Xvfb)";
    TestApplication test;
    // Replaces the screen query with the one for the real screen, before the window is created.
    test.Os().m_ScreenQuery = QueryPrimaryScreen;
    const SScreenInfo screen = QueryPrimaryScreen();
    ASSERT_GT(screen.width, 0);
    ASSERT_TRUE(test.Os().CreateGameWindow());
    SDL_Window* window = test.Os().GetWindow();
    test.App().SetFullscreen(false);
    Settle(test.Os());
    Vector windowed;
    // The expected windowed size is asked from the application, since it depends on the screen.
    ASSERT_TRUE(test.Os().FindFittingWindowSize(windowed));

    // Full screen comes twice, so the way back to a window and a second switch are both covered.
    const struct
    {
        bool fullScreen;
        int width, height;
    } steps[] = {
        {true, screen.width, screen.height},
        {false, static_cast<int>(windowed.x), static_cast<int>(windowed.y)},
        {true, screen.width, screen.height},
    };
    for (const auto& step : steps)
    {
        test.App().SetFullscreen(step.fullScreen);
        Settle(test.Os());
        int width = 0, height = 0;
        // Measured at the X server, so a wrong belief inside SDL cannot hide a wrong size.
        ASSERT_TRUE(RealWindowSize(window, width, height));
        EXPECT_EQ(width, step.width) << step.fullScreen;
        EXPECT_EQ(height, step.height) << step.fullScreen;
        // The picture is drawn for the size the window has.
        EXPECT_EQ(test.App().m_SystemInfo.m_OutputSize, Vector(static_cast<float>(width), static_cast<float>(height)));
    }
}
