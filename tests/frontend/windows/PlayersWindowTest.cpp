// The players window and the name window: the rows of the players, choosing another player,
// adding, renaming (names taken or empty are refused) and deleting, the window that cannot be
// left without a player, and its first filling on the loading thread, which leaves the cursor and
// the name window to the main thread.
#include "MenuWindows.h"

#include "frontend/TitleScene.h"
#include "frontend/windows/AddPlayerWindow.h"
#include "frontend/windows/PlayersWindow.h"
#include "ui/InputTextWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

#include <string>
#include <thread>

using namespace TVZ::tarvel::ui;

namespace
{
// The title scene as the players window sees it: the host widget, and how often it was told
// to show the player's name.
class FakeTitle : public ITitleScene
{
public:
    // The players window opens its name window and its delete question on this widget; the tests
    // compare their parent with it.
    CBaseWidget* GetSceneWidget() override { return widget; }
    // Counts and does nothing else. A test compares the count before and after a step to see
    // whether the step caused a refresh.
    void UpdatePlayerName() override { ++nameUpdates; }

    CBaseWidget* widget = nullptr;
    int nameUpdates = 0;
};

// Puts a fake title scene behind the global g_TitleScene for the length of a test and offers short
// ways to the rows and to the name window. Tests call MakePlayers before the first Window(),
// because the window fills its rows from the players while it is being built.
class PlayersWindowTest : public MenuWindows
{
protected:
    PlayersWindowTest()
    {
        title.widget = host;
        // The global points into this fixture, so the destructor has to clear it before the title
        // member goes away.
        g_TitleScene = &title;
    }
    ~PlayersWindowTest() override { g_TitleScene = nullptr; }

    // Builds the window at the first call and returns the same one afterwards.
    CPlayersWindow& Window() { return *CKeptWindow<CPlayersWindow>::GetOrCreate(); }
    // Null until the window under test has opened the name window itself. Creating it here would
    // hide whether that happened.
    CAddPlayerWindow* Names() { return CKeptWindow<CAddPlayerWindow>::Get(); }
    // A row's tag is the first row's tag plus its slot, so slot 2 is TAG_FIRST_ROW + 2. A free
    // slot still has its row, only hidden.
    CBaseWidget* Row(int slot) { return Window().GetChildByTag(CPlayersWindow::TAG_FIRST_ROW + slot, true); }
    std::wstring RowName(int slot)
    {
        auto* label = dynamic_cast<CTextWidget*>(Row(slot)->GetChildByTag(CPlayersWindow::TAG_ROW_NAME, false));
        // The question mark stands for a missing label and makes the comparison fail with a
        // readable value. The row itself has to exist.
        return label ? label->GetText() : L"?";
    }
    // A click on a row, as the row's listener hears it.
    void ClickRow(int slot)
    {
        CBaseWidget* row = Row(slot);
        ASSERT_NE(row, nullptr);
        // Calls the listeners directly with empty event data, so the row's place on the screen
        // plays no part. The press comes before the release, as in a real click.
        row->CallListener(BW_MOUSE_DOWN, CBaseWidget_EventData());
        row->CallListener(BW_MOUSE_UP, CBaseWidget_EventData());
    }
    // Types a name into the name window and presses OK.
    void EnterName(const std::wstring& name)
    {
        ASSERT_NE(Names(), nullptr);
        ASSERT_NE(Names()->GetInput(), nullptr);
        // Replaces the whole text, which matters when renaming, since the field then opens with
        // the old name in it.
        Names()->GetInput()->SetText(name);
        Click(*Names(), CAddPlayerWindow::TAG_OK);
        world.Frames(0.3f);
    }
    void CloseMessage()
    {
        // Does nothing to the message if no confirm window was ever made; the frames run in either
        // case.
        if (CConfirmWindow* box = CKeptWindow<CConfirmWindow>::Get())
            box->OnKeyUp(KEY_ESCAPE);
        world.Frames(0.3f);
    }

    FakeTitle title;
};
} // namespace

TEST_F(PlayersWindowTest, TheRowsShowThePlayersAndMarkTheCurrentOne)
{
    MakePlayers(4, {L"Alda", L"Bren", L"Cora"});
    // Slots count from zero, so this makes Bren current. It has to be set before the window is
    // first built and shown.
    Players().m_Current = 1;
    Open(Window());
    for (int slot = 0; slot < 4; ++slot)
        ASSERT_NE(Row(slot), nullptr) << slot;
    EXPECT_TRUE(Row(0)->IsVisible());
    EXPECT_TRUE(Row(2)->IsVisible());
    EXPECT_FALSE(Row(3)->IsVisible()) << "a free slot shows no row";
    EXPECT_EQ(RowName(0), L"Alda");
    EXPECT_EQ(RowName(2), L"Cora");
    // The mark is the row's own alpha: 255 for the current player and 150 for the others.
    EXPECT_EQ(Row(0)->GetOwnColor().GetA(), 150u);
    EXPECT_EQ(Row(1)->GetOwnColor().GetA(), 255u);
    EXPECT_EQ(Row(2)->GetOwnColor().GetA(), 150u);
    EXPECT_FALSE(Window().GetChildByTag(CPlayersWindow::TAG_ADD, true)->IsDisabled());
    EXPECT_FALSE(Window().GetChildByTag(CPlayersWindow::TAG_CLOSE, true)->IsDisabled());
    EXPECT_TRUE(Window().GetCloseOnEsc());
    EXPECT_GT(title.nameUpdates, 0);

    // A fourth player fills every slot: no more can be added.
    Click(Window(), CPlayersWindow::TAG_ADD);
    world.Frames(0.3f);
    EnterName(L"Dunja");
    // The new player takes the free slot 3 and becomes current at once, so the mark moves from row
    // 1 to row 3.
    EXPECT_EQ(Players().m_Current, 3);
    EXPECT_TRUE(Row(3)->IsVisible());
    EXPECT_EQ(RowName(3), L"Dunja");
    EXPECT_EQ(Row(3)->GetOwnColor().GetA(), 255u);
    EXPECT_EQ(Row(1)->GetOwnColor().GetA(), 150u);
    EXPECT_TRUE(Window().GetChildByTag(CPlayersWindow::TAG_ADD, true)->IsDisabled());
    EXPECT_NE(SavedFile("player_3.dat").find("Dunja"), std::string::npos);
}

TEST_F(PlayersWindowTest, ChoosingAPlayerWritesTheListAtOnceAndItsSettingsActOnClosing)
{
    MakePlayers(3, {L"Alda", L"Bren", L"Cora"});
    // Volumes are kept from 0 to 100 in the profile and passed on as 0 to 1: 20 arrives as 0.20
    // and 70 as 0.70.
    Profile(1)->m_MusicVolume = 20.0f;
    Profile(1)->m_SoundVolume = 70.0f;
    Profile(1)->m_Fullscreen = true;
    Profile(1)->m_CustomCursor = false;
    Open(Window());
    // Opening the window may already have made calls, so the records are emptied afterwards and
    // hold only what the choice causes.
    display.calls.clear();
    world.soundCalls.calls.clear();
    // With the old file gone, finding the list again proves that the click wrote it.
    RemoveSavedFile("players.dat");

    ClickRow(1);
    EXPECT_EQ(Players().m_Current, 1);
    EXPECT_NE(SavedFile("players.dat").find('1'), std::string::npos);
    EXPECT_EQ(Row(1)->GetOwnColor().GetA(), 255u);
    EXPECT_EQ(Row(2)->GetOwnColor().GetA(), 150u);
    ASSERT_FALSE(display.calls.empty());
    // The cursor is the one setting that follows the choice at once: Bren's profile has the custom
    // cursor off. Volumes and full screen wait until the window has closed.
    EXPECT_EQ(display.calls.back(), "arrow cursor");
    EXPECT_TRUE(VolumeCalls().empty()) << "the volumes wait for the window to close";
    EXPECT_FALSE(display.fullscreen);

    Window().Hide();
    world.Frames(0.3f);
    const std::vector<std::string> expected = {"volume music 0.20", "volume sounds 0.70"};
    // Compares the whole list, so the order counts too, music before sounds, and a further volume
    // call would fail the test.
    EXPECT_EQ(VolumeCalls(), expected);
    EXPECT_TRUE(display.fullscreen);
    EXPECT_EQ(Window().GetParent(), nullptr);

    // Closing again in the same state switches nothing.
    Open(Window());
    display.calls.clear();
    Window().Hide();
    world.Frames(0.3f);
    EXPECT_EQ(std::count(display.calls.begin(), display.calls.end(), "full screen on"), 0);
}

TEST_F(PlayersWindowTest, ANameMustBeNewAndNotEmpty)
{
    MakePlayers(4, {L"Peter", L"Анна"});
    Open(Window());
    struct Case
    {
        const wchar_t* name;
        bool edit;              // rename the current player (Анна), else add
        const char* refusedBy;  // the title key of the message, or "" when taken
    };
    // The order of the rows matters. Refused names change nothing, so the first five all meet
    // Peter and Анна. The rename has to come before Petra is added, since a new player becomes
    // current and would be the one renamed.
    const Case cases[] = {
        {L"", false, "dialog_empty_name_title"},
        {L"PETER", false, "dialog_duplicate_name_title"},
        {L"анна", false, "dialog_duplicate_name_title"},
        {L"peter", true, "dialog_duplicate_name_title"},
        {L"", true, "dialog_empty_name_title"},
        {L"АННА", true, ""}, // its own name in another case
        {L"Petra", false, ""},
    };
    for (const Case& c : cases)
    {
        // The count goes from 2 to 2 for the accepted rename and from 2 to 3 for Petra.
        const int created = Players().GetCreatedCount();
        Click(Window(), c.edit ? CPlayersWindow::TAG_RENAME : CPlayersWindow::TAG_ADD);
        world.Frames(0.3f);
        ASSERT_NE(Names(), nullptr);
        EXPECT_EQ(Names()->GetParent(), host) << "the name window opens on the title";
        EXPECT_EQ(Names()->IsEditMode(), c.edit);
        EnterName(c.name);
        // Tests the first character: an empty key means that the name is accepted.
        if (*c.refusedBy)
        {
            EXPECT_EQ(ShownMessage(), CWidgetServices::GetText(c.refusedBy)) << TVZ::WideToUtf8(c.name);
            EXPECT_TRUE(Names()->IsShown()) << "the name window stays";
            EXPECT_EQ(Players().GetCreatedCount(), created);
            // Both windows are closed before the next row: a message left open would still be read
            // by ShownMessage, and the name window has to open anew to take the next mode.
            CloseMessage();
            Click(*Names(), CAddPlayerWindow::TAG_CANCEL);
            world.Frames(0.3f);
        }
        else
        {
            EXPECT_EQ(ShownMessage(), L"");
            EXPECT_FALSE(Names()->IsShown());
            EXPECT_EQ(Players().GetCreatedCount(), created + (c.edit ? 0 : 1));
            EXPECT_EQ(Players().GetCurrentPlayer()->GetName(), c.name);
            EXPECT_EQ(RowName(Players().m_Current), c.name) << "the list is refreshed";
        }
    }
    // The rename reached the profile file at once.
    EXPECT_NE(SavedFile("player_1.dat").find(TVZ::WideToUtf8(L"АННА")), std::string::npos);
}

TEST_F(PlayersWindowTest, TheNameWindowOpensEmptyAndCancelChangesNothing)
{
    MakePlayers(3, {L"Alda"});
    Open(Window());
    Click(Window(), CPlayersWindow::TAG_RENAME);
    world.Frames(0.3f);
    // The same input widget serves both openings, because the name window is kept. That is why the
    // pointer can still be read after Cancel and the second opening.
    CInputTextWidget* input = Names()->GetInput();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->GetText(), L"Alda");
    // The caret stands behind the last letter: Alda has four.
    EXPECT_EQ(input->GetCaret(), 4);
    EXPECT_TRUE(input->IsFocused());
    EXPECT_EQ(TextOf(*Names(), CAddPlayerWindow::TAG_TITLE), CWidgetServices::GetText("edit_player_title"));
    // This text must reach neither the profile, which stays Alda, nor the next opening, which
    // starts empty.
    input->SetText(L"Zed");
    // Taken after the name window has opened, so that only refreshes caused by Cancel would show.
    const int before = title.nameUpdates;
    Click(*Names(), CAddPlayerWindow::TAG_CANCEL);
    world.Frames(0.3f);
    EXPECT_EQ(Players().GetCurrentPlayer()->GetName(), L"Alda");
    EXPECT_EQ(title.nameUpdates, before) << "Cancel runs no refresh";

    Click(Window(), CPlayersWindow::TAG_ADD);
    world.Frames(0.3f);
    EXPECT_EQ(input->GetText(), L"");
    EXPECT_EQ(input->GetCaret(), 0);
    EXPECT_TRUE(input->IsFocused());
    EXPECT_EQ(TextOf(*Names(), CAddPlayerWindow::TAG_TITLE), CWidgetServices::GetText("add_player_title"));
}

TEST_F(PlayersWindowTest, DeletingAsksFirst)
{
    MakePlayers(3, {L"Alda", L"Bren"});
    Open(Window());
    // No comes first and must leave both players, so that the second round still has Bren to
    // delete. Yes then leaves one.
    const std::pair<int, int> answers[] = {{CConfirmWindow::TAG_NO, 2}, {CConfirmWindow::TAG_YES, 1}};
    for (const auto& [answer, left] : answers)
    {
        Click(Window(), CPlayersWindow::TAG_DELETE);
        world.Frames(0.3f);
        CConfirmWindow* question = CKeptWindow<CConfirmWindow>::Get();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->GetParent(), host);
        EXPECT_EQ(ShownMessage(), CWidgetServices::GetText("dialog_delete_player_title"));
        Click(*question, answer);
        world.Frames(0.3f);
        EXPECT_EQ(Players().GetCreatedCount(), left);
    }
    EXPECT_EQ(RowName(0), L"Alda");
    EXPECT_FALSE(Row(1)->IsVisible());
    // The deleted player's profile file goes too, not just the entry in the list.
    EXPECT_TRUE(SavedFile("player_1.dat").empty());
}

TEST_F(PlayersWindowTest, WithoutAPlayerTheWindowAsksForOneAndCannotBeLeft)
{
    MakePlayers(3, {L"Alda"});
    Open(Window());
    // Deletes the only player, which leads to the state under test: no player, a disabled close
    // button and a name window that no one asked for.
    Click(Window(), CPlayersWindow::TAG_DELETE);
    world.Frames(0.3f);
    Click(*CKeptWindow<CConfirmWindow>::Get(), CConfirmWindow::TAG_YES);
    world.Frames(0.3f);
    ASSERT_EQ(Players().GetCreatedCount(), 0);
    EXPECT_TRUE(Window().GetChildByTag(CPlayersWindow::TAG_CLOSE, true)->IsDisabled());
    EXPECT_FALSE(Window().GetCloseOnEsc());
    Window().OnKeyUp(KEY_ESCAPE);
    world.Frames(0.3f);
    EXPECT_TRUE(Window().IsShown());
    ASSERT_NE(Names(), nullptr);
    EXPECT_TRUE(Names()->IsShown()) << "the name window opened by itself";
    EXPECT_FALSE(Names()->IsEditMode());
    EXPECT_EQ(Names()->GetParent(), host);

    EnterName(L"Berit");
    EXPECT_EQ(Players().GetCreatedCount(), 1);
    EXPECT_EQ(RowName(0), L"Berit");
    // A first player lifts the lock again: the close button works and Escape is allowed.
    EXPECT_FALSE(Window().GetChildByTag(CPlayersWindow::TAG_CLOSE, true)->IsDisabled());
    EXPECT_TRUE(Window().GetCloseOnEsc());
}

TEST_F(PlayersWindowTest, BuiltOnTheLoadingThreadItLeavesTheCursorAndTheNameWindowToTheMainThread)
{
    // No names means no player, the very case in which the window would ask for a name by itself.
    // Building it on another thread must put that off.
    MakePlayers(3, {});
    display.calls.clear();
    CPlayersWindow* window = nullptr;
    // Made with Create and without the keeper; the main thread hands it over by Set below. The
    // join has to come first, since it ensures that the pointer is written before it is read.
    std::thread loader([&window] { window = TVZ::tarvel::Create<CPlayersWindow>(); });
    loader.join();
    ASSERT_NE(window, nullptr);
    CKeptWindow<CPlayersWindow>::Set(window);
    EXPECT_TRUE(display.calls.empty()) << display.calls.front();
    EXPECT_EQ(Names(), nullptr) << "no window was opened off the main thread";
    EXPECT_EQ(title.nameUpdates, 0);
    // The part of the filling that touches only the window itself is already done: without a
    // player Escape is off.
    EXPECT_FALSE(window->GetCloseOnEsc());
    // Emptied so that the count at the end covers this opening alone: one sound for the players
    // window and one for the name window.
    world.sounds.clear();

    Open(*window);
    ASSERT_NE(Names(), nullptr);
    EXPECT_TRUE(Names()->IsShown());
    EXPECT_EQ(Names()->GetParent(), host);
    ASSERT_FALSE(display.calls.empty());
    EXPECT_EQ(display.calls.back(), "own cursor"); // the spare profile's setting
    EXPECT_EQ(Played("open_window"), 2);
}
