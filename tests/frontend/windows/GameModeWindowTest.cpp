// The game mode window: the current mode marked by its button's disabled look, the choice kept
// only once the window has closed (and saved with the end of the first start), the message of
// the first start, and the close callback that runs once.
#include "MenuWindows.h"

#include "frontend/windows/GameModeWindow.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

#include <string>

using namespace TVZ::tarvel::ui;

namespace
{
class GameModeWindowTest : public MenuWindows
{
protected:
    GameModeWindowTest() { MakePlayers(2, {L"Hanne"}); }

    CGameModeWindow& Window() { return *CKeptWindow<CGameModeWindow>::GetOrCreate(); }
    CRunnerPlayer& Player() { return *CRunnerPlayer::GetCurrent(); }
    // Which of the three mode buttons show the disabled (chosen) look: "nmr" letters.
    std::string Marked()
    {
        std::string marked;
        const std::pair<int, char> buttons[] = {
            {CGameModeWindow::TAG_NORMAL, 'n'}, {CGameModeWindow::TAG_MULTICLICK, 'm'}, {CGameModeWindow::TAG_RELAXED, 'r'}};
        for (const auto& [tag, letter] : buttons)
        {
            CBaseWidget* button = Window().GetChildByTag(tag, true);
            if (button && button->IsDisabled())
                marked += letter;
        }
        return marked;
    }
    // The mode the profile file holds, by its name.
    std::string SavedMode()
    {
        const std::string document = SavedFile("player_0.dat");
        const size_t at = document.find("<current_mode value=\"");
        if (at == std::string::npos)
            return "";
        const size_t start = at + 21;
        return document.substr(start, document.find('"', start) - start);
    }
};
} // namespace

TEST_F(GameModeWindowTest, ANewPlayerOpensOnTheRelaxedMode)
{
    ASSERT_TRUE(Player().IsFirstStart());
    Open(Window());
    EXPECT_EQ(Marked(), "r");
    EXPECT_EQ(Window().GetChosenMode(), GAME_MODE_RELAXED);
    Window().Hide();
    world.Frames(0.3f);
    Player().SetMode(GAME_MODE_MULTICLICK);
    Open(Window());
    EXPECT_EQ(Marked(), "m") << "each showing marks the profile's mode";
}

TEST_F(GameModeWindowTest, TheChoiceIsKeptOnceTheWindowHasClosed)
{
    Player().SetFirstStart(false);
    struct Case
    {
        int button;
        bool escape; // closed by Escape, else by OK
        EGameMode stored;
        const char* saved;
    };
    const Case cases[] = {
        {CGameModeWindow::TAG_MULTICLICK, true, GAME_MODE_MULTICLICK, "multiclick"},
        {CGameModeWindow::TAG_NORMAL, false, GAME_MODE_NORMAL, "normal"},
        {CGameModeWindow::TAG_RELAXED, false, GAME_MODE_RELAXED, "relaxed"},
    };
    for (const Case& c : cases)
    {
        Player().SetMode(c.stored == GAME_MODE_RELAXED ? GAME_MODE_NORMAL : GAME_MODE_RELAXED);
        Open(Window());
        Click(Window(), c.button);
        EXPECT_EQ(Marked().size(), 1u);
        EXPECT_NE(Player().GetMode(), c.stored) << "nothing is stored while the window is open";
        if (c.escape)
            Window().OnKeyUp(KEY_ESCAPE);
        else
            Click(Window(), CGameModeWindow::TAG_OK);
        world.Frames(0.3f);
        EXPECT_EQ(Window().GetParent(), nullptr);
        EXPECT_EQ(Player().GetMode(), c.stored);
        EXPECT_EQ(SavedMode(), c.saved);
    }
}

TEST_F(GameModeWindowTest, TheFirstStartExplainsTheModesBeforeTheWindowCloses)
{
    int started = 0;
    Window().SetOnClose([&started] { ++started; });
    Open(Window());
    Click(Window(), CGameModeWindow::TAG_MULTICLICK);
    Click(Window(), CGameModeWindow::TAG_OK);
    world.Frames(0.3f);
    CConfirmWindow* message = CKeptWindow<CConfirmWindow>::Get();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->IsShown());
    EXPECT_EQ(message->GetParent(), &Window());
    EXPECT_EQ(message->GetMode(), CConfirmWindow::MODE_ONE_ANSWER);
    EXPECT_EQ(ShownMessage(), CWidgetServices::GetText("dialog_game_mode_title"));
    EXPECT_TRUE(Window().IsShown());
    EXPECT_TRUE(Player().IsFirstStart());
    EXPECT_EQ(Player().GetMode(), GAME_MODE_RELAXED);
    EXPECT_EQ(started, 0);

    Click(*message, CConfirmWindow::TAG_SINGLE);
    world.Frames(0.6f);
    EXPECT_FALSE(Window().IsShown());
    EXPECT_EQ(Player().GetMode(), GAME_MODE_MULTICLICK);
    EXPECT_FALSE(Player().IsFirstStart());
    EXPECT_EQ(SavedMode(), "multiclick");
    EXPECT_NE(SavedFile("player_0.dat").find("first_start=\"false\""), std::string::npos);
    EXPECT_EQ(started, 1);

    // The next OK closes at once, and the callback of the first showing does not run again.
    Open(Window());
    Click(Window(), CGameModeWindow::TAG_OK);
    world.Frames(0.3f);
    EXPECT_FALSE(Window().IsShown());
    EXPECT_FALSE(message->IsShown());
    EXPECT_EQ(started, 1);
}

TEST_F(GameModeWindowTest, EscapeOnTheFirstStartMessageClosesTheWindowToo)
{
    int started = 0;
    Window().SetOnClose([&started] { ++started; });
    Window().SetCloseOnEsc(false); // as the title shows it on a first start
    Open(Window());
    Window().OnKeyUp(KEY_ESCAPE);
    world.Frames(0.3f);
    EXPECT_TRUE(Window().IsShown()) << "Escape does not close the window itself";
    Click(Window(), CGameModeWindow::TAG_NORMAL);
    Click(Window(), CGameModeWindow::TAG_OK);
    world.Frames(0.3f);
    CConfirmWindow* message = CKeptWindow<CConfirmWindow>::Get();
    ASSERT_NE(message, nullptr);
    message->OnKeyUp(KEY_ESCAPE);
    world.Frames(0.6f);
    EXPECT_FALSE(Window().IsShown());
    EXPECT_EQ(Player().GetMode(), GAME_MODE_NORMAL);
    EXPECT_EQ(started, 1);
}
