// Every menu window on the shipped layouts: built without an error line, opened and closed by its
// close button. Without its layout a window says what it misses and still opens and closes.
#include "MenuWindows.h"

#include "frontend/windows/AddPlayerWindow.h"
#include "frontend/windows/ExtraWindow.h"
#include "frontend/windows/GameModeWindow.h"
#include "frontend/windows/PlayersWindow.h"
#include "frontend/windows/TrophyListWindow.h"
#include "windows/ConfirmWindow.h"
#include "windows/CreditsWindow.h"
#include "windows/KeptWindow.h"
#include "windows/OptionsWindow.h"

#include <functional>
#include <string>

namespace
{
// Sends one table of menu windows through two tests. A row of the table knows how to get its
// window, which layout it is built from and which button closes it. The first test builds each
// window on the shipped layouts and closes it by that button; the second removes the layouts first
// and closes by Escape. Both watch the console, where the first accepts no error and the second
// demands one for each window.
struct SWindowCase
{
    const char* name;
    // A function and not a pointer, so that the window is built inside the test, while the console
    // is being captured, and not when the static table is set up.
    std::function<CGameWindow*()> make;
    const char* layout;
    int close; // the button that closes it
};

const SWindowCase WINDOWS[] = {
    {"players", [] { return CKeptWindow<CPlayersWindow>::GetOrCreate(); }, CPlayersWindow::LAYOUT, CPlayersWindow::TAG_CLOSE},
    {"add player", [] { return CKeptWindow<CAddPlayerWindow>::GetOrCreate(); }, CAddPlayerWindow::LAYOUT, CAddPlayerWindow::TAG_CANCEL},
    {"game mode", [] { return CKeptWindow<CGameModeWindow>::GetOrCreate(); }, CGameModeWindow::LAYOUT, CGameModeWindow::TAG_OK},
    {"message", [] { return CKeptWindow<CConfirmWindow>::GetOrCreate(); }, CConfirmWindow::LAYOUT, CConfirmWindow::TAG_SINGLE},
    {"options", [] { return CKeptWindow<COptionsWindow>::GetOrCreate(); }, COptionsWindow::LAYOUT, COptionsWindow::TAG_CLOSE},
    {"credits", [] { return CKeptWindow<CCreditsWindow>::GetOrCreate(); }, CCreditsWindow::LAYOUT, CCreditsWindow::TAG_CLOSE},
    {"trophy list", [] { return CTrophyListWindow::GetInstance(); }, CTrophyListWindow::LAYOUT, CTrophyListWindow::TAG_CLOSE},
    {"extras", [] { return CKeptWindow<CExtraWindow>::GetOrCreate(); }, CExtraWindow::LAYOUT, CExtraWindow::TAG_CLOSE},
};

class MenuLayoutsTest : public MenuWindows
{
protected:
    MenuLayoutsTest()
    {
        MakePlayers(2, {L"Alda"});
        // On a first start the game mode window answers OK with a message and stays open, so its
        // row of the table would not close with one click.
        CRunnerPlayer::GetCurrent()->SetFirstStart(false);
    }
};
} // namespace

TEST_F(MenuLayoutsTest, EveryWindowOpensAndClosesOnTheShippedLayouts)
{
    for (const SWindowCase& c : WINDOWS)
    {
        // Starts before the window is made, because errors about a layout come up while the window
        // is being built. A new capture for each row ties an error to its own window.
        ConsoleCapture console;
        CGameWindow* window = c.make();
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_FALSE(console.HasErrors()) << c.name << ": " << console.Lines().front();
        // The message row is closed by TAG_SINGLE, the button of the one-answer mode, so the mode
        // has to be set before the window opens. The other rows don't depend on it.
        CKeptWindow<CConfirmWindow>::GetOrCreate()->Setup(CConfirmWindow::MODE_ONE_ANSWER, nullptr, nullptr);
        Open(*window);
        EXPECT_TRUE(window->IsShown()) << c.name;
        EXPECT_EQ(window->GetParent(), host) << c.name;
        Click(*window, c.close);
        world.Frames(0.3f);
        EXPECT_FALSE(window->IsShown()) << c.name;
        EXPECT_EQ(window->GetParent(), nullptr) << c.name;
        EXPECT_FALSE(console.HasErrors()) << c.name << ": " << console.Lines().front();
    }
}

TEST_F(MenuLayoutsTest, AWindowWithoutItsLayoutSaysSoAndStillOpensAndCloses)
{
    world.UseOwnLevels();
    // All the layouts go before the first window is made, so no window of the table can be built
    // from its layout on the way.
    for (const SWindowCase& c : WINDOWS)
        world.RemoveData(c.layout);
    for (const SWindowCase& c : WINDOWS)
    {
        ConsoleCapture console;
        CGameWindow* window = c.make();
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_TRUE(console.HasErrors()) << c.name;
        Open(*window);
        EXPECT_TRUE(window->IsShown()) << c.name;
        // The close buttons are part of the layouts, so without them Escape is the way out that is
        // left to test.
        window->OnKeyUp(KEY_ESCAPE);
        world.Frames(0.3f);
        EXPECT_FALSE(window->IsShown()) << c.name;
        EXPECT_EQ(window->GetParent(), nullptr) << c.name;
    }
}
