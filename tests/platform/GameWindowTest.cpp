/*
 * Checks the game window, its GL context, title, full-screen switching and system cursor on a
 * working SDL video driver. The tests each build their own TestApplication, open the window
 * through CreateGameWindow and then ask SDL for the resulting state. Texts and the "gv" setting go
 * in before that call, because the title is checked right after it; full screen, later titles and
 * the cursor are changed on the open window.
 */
#include "TestApplication.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace TVZ;

namespace
{
// Describes the current GL context, so call it only after CreateGameWindow has succeeded.
int Attribute(SDL_GLattr attribute)
{
    int value = -1;
    SDL_GL_GetAttribute(attribute, &value);
    return value;
}
} // namespace

// Needs a GL-capable video driver (the tests run on the offscreen driver).
TEST(GameWindow, WindowHasTheOutputSizeAndTheContextTheRendererNeeds)
{
    TestApplication test;
    ASSERT_TRUE(test.Os().CreateGameWindow());
    SDL_Window* window = test.Os().GetWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(test.Os().GetGLContext(), nullptr);
    // The context must be current, not just created: the attribute and swap interval queries below
    // refer to the current one.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), test.Os().GetGLContext());

    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 1366);
    EXPECT_EQ(height, 768);
    // The window manager may maximise it (which switches to full screen).
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);

    EXPECT_TRUE(test.Os().IsCoreProfile());
    EXPECT_EQ(Attribute(SDL_GL_CONTEXT_MAJOR_VERSION), 3);
    EXPECT_EQ(Attribute(SDL_GL_CONTEXT_MINOR_VERSION), 3);
    EXPECT_EQ(Attribute(SDL_GL_CONTEXT_PROFILE_MASK), SDL_GL_CONTEXT_PROFILE_CORE);
    EXPECT_EQ(Attribute(SDL_GL_STENCIL_SIZE), 0);
    EXPECT_EQ(Attribute(SDL_GL_DEPTH_SIZE), 0);
    EXPECT_EQ(Attribute(SDL_GL_ALPHA_SIZE), 0);
    EXPECT_EQ(SDL_GL_GetSwapInterval(), 0);
    EXPECT_TRUE(test.Os().IsForeground());
    // no texts loaded: the key names the window ("gv" is false by default)
    EXPECT_STREQ(SDL_GetWindowTitle(window), "common_window_title_rk");

    // The dash and Ö lie outside ASCII, so this passes only if the wide title reaches SDL as
    // UTF-8.
    test.Os().SetWindowTitle(L"Stonewake – Ödland");
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Stonewake – Ödland");
}

TEST(GameWindow, WindowTitleComesFromTheTextsByTheEdition)
{
    TestApplication test;
    pugi::xml_document texts;
    texts.load_string("<strings version=\"TVQ\"><languages><language name=\"en\"/></languages><strings>"
                      "<s key=\"common_window_title\" en=\"Stonewake\"/>"
                      "<s key=\"common_window_title_rk\" en=\"Stonewake: Valley\"/></strings></strings>");
    test.App().m_Strings.SetLanguage("en");
    test.App().m_Strings.LoadStringsXml(texts);
    // With false, the title would come from common_window_title_rk instead, here "Stonewake:
    // Valley".
    test.App().m_Config.SetBool("gv", true);
    ASSERT_TRUE(test.Os().CreateGameWindow());
    EXPECT_STREQ(SDL_GetWindowTitle(test.Os().GetWindow()), "Stonewake");
}

TEST(GameWindow, SwitchingToFullScreenAndBack)
{
    TestApplication test;
    ASSERT_TRUE(test.Os().CreateGameWindow());
    SDL_Window* window = test.Os().GetWindow();
    test.App().SetFullscreen(true);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    test.App().SetFullscreen(false);
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes this bit, so a clear bit rules out both kinds of full
    // screen.
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 1366); // the fake screen of 1920 x 1080 holds the window size
    EXPECT_EQ(height, 768);
}

TEST(GameWindow, TheSystemCursorFollowsTheProfileAtEveryMoveInTheWindow)
{
    TestApplication test;
    test.App().m_PlayersManager.Init(1);
    TVZ::CBasePlayer* profile = test.App().m_PlayersManager.GetCurrentPlayer();
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(test.Os().CreateGameWindow());
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 100;
    // The options change the setting while the pointer is inside: the next move shows it.
    for (bool own : {true, false, true, false})
    {
        // Written straight into the profile, so HandleEvent has to read the setting afresh at each
        // move.
        profile->m_CustomCursor = own;
        test.Os().HandleEvent(move);
        // SDL_QUERY returns the cursor state without changing it.
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), own ? SDL_DISABLE : SDL_ENABLE) << own;
    }
}
