// The options window: the controls show the current player's values without acting, every change
// acts at once and is kept in the profile, which is written when the window closes; the credits
// open from it, and the pause window of a level opens it too.
#include "MenuWindows.h"

#include "render/RenderChangeType.h"
#include "ui/CheckboxWidget.h"
#include "ui/CursorWidget.h"
#include "ui/SliderWidget.h"
#include "windows/ConfirmWindow.h"
#include "windows/CreditsWindow.h"
#include "windows/KeptWindow.h"
#include "windows/OptionsWindow.h"

#include <string>
#include <vector>

using namespace TVZ::tarvel::ui;

namespace
{
class OptionsWindowTest : public MenuWindows
{
protected:
    // Two profiles, so that a test can switch players and see whether the window follows.
    OptionsWindowTest() { MakePlayers(2, {L"Alda", L"Bren"}); }

    COptionsWindow& Window() { return *CKeptWindow<COptionsWindow>::GetOrCreate(); }
    CSliderWidget& Slider(int tag)
    {
        auto* slider = dynamic_cast<CSliderWidget*>(Window().GetChildByTag(tag, true));
        EXPECT_NE(slider, nullptr) << tag;
        return *slider;
    }
    CCheckboxWidget& Box(int tag)
    {
        auto* box = dynamic_cast<CCheckboxWidget*>(Window().GetChildByTag(tag, true));
        EXPECT_NE(box, nullptr) << tag;
        return *box;
    }
    // The slider's handler as a drag calls it.
    void Drag(int tag, CSliderWidget_EventType event, float value)
    {
        // Calls the handler directly and leaves the slider where it is, so the tests read the
        // result from the profile and the recorded calls.
        CSliderWidget& slider = Slider(tag);
        ASSERT_TRUE(slider.GetChangeHandler());
        slider.GetChangeHandler()(&slider, event, value);
    }
    void Toggle(int tag, bool checked)
    {
        CCheckboxWidget& box = Box(tag);
        ASSERT_TRUE(box.m_ChangeHandler);
        // The box changes first, so that its state and the event agree when the handler runs.
        // SetChecked alone does not call the handler, which is why the next line does.
        box.SetChecked(checked);
        box.m_ChangeHandler(&box, checked ? CheckboxEvent_Checked : CheckboxEvent_Unchecked);
    }
};
} // namespace

TEST_F(OptionsWindowTest, TheControlsShowTheCurrentPlayersValuesWithoutActing)
{
    // The two players differ in every value set here, so a control left over from the first case
    // fails in the second.
    CRunnerPlayer& first = *Profile(0);
    first.m_MusicVolume = 30.0f;
    first.m_SoundVolume = 80.0f;
    first.m_CustomCursor = false;
    first.SetVoicesEnabled(false);
    CRunnerPlayer& second = *Profile(1);
    second.m_MusicVolume = 90.0f;
    second.m_SoundVolume = 10.0f;
    second.m_CustomCursor = true;
    second.SetVoicesEnabled(true);
    struct Case
    {
        int current;
        bool fullscreen;
        float music, sound;
        bool cursor, voices;
    };
    // Profiles keep volumes from 0 to 100 and sliders show 0 to 1, so 30 becomes 0.3. The full
    // screen value comes from the display, not from the profile.
    const Case cases[] = {{0, true, 0.3f, 0.8f, false, false}, {1, false, 0.9f, 0.1f, true, true}};
    for (const Case& c : cases)
    {
        Players().m_Current = c.current;
        display.fullscreen = c.fullscreen;
        // Cleared just before opening, so whatever is recorded afterwards comes from filling in
        // the controls.
        display.calls.clear();
        world.soundCalls.calls.clear();
        Open(Window());
        EXPECT_FLOAT_EQ(Slider(COptionsWindow::TAG_MUSIC).GetPercent(), c.music);
        EXPECT_FLOAT_EQ(Slider(COptionsWindow::TAG_SOUND).GetPercent(), c.sound);
        EXPECT_EQ(Box(COptionsWindow::TAG_FULLSCREEN).IsChecked(), c.fullscreen);
        EXPECT_EQ(Box(COptionsWindow::TAG_OWN_CURSOR).IsChecked(), c.cursor);
        EXPECT_EQ(Box(COptionsWindow::TAG_VOICES).IsChecked(), c.voices);
        // Filling in the controls must not run their handlers, or opening the window would switch
        // the display and set the volumes.
        EXPECT_TRUE(display.calls.empty());
        EXPECT_TRUE(VolumeCalls().empty());
        // Closed completely, so the next case opens the window anew and has to read the other
        // player's values.
        Window().Hide();
        world.Frames(0.3f);
    }
}

TEST_F(OptionsWindowTest, MusicFollowsTheDragAndSoundsTheRelease)
{
    CRunnerPlayer& player = *CRunnerPlayer::GetCurrent();
    Open(Window());
    // Cleared after opening, so that only sounds from the drags are counted.
    world.sounds.clear();
    Drag(COptionsWindow::TAG_MUSIC, SLIDER_VALUE_CHANGED, 0.3f);
    Drag(COptionsWindow::TAG_MUSIC, SLIDER_VALUE_CHANGED, 0.6f);
    // The music has followed the drag already, so the value of the release is ignored and the
    // volume stays at 60.
    Drag(COptionsWindow::TAG_MUSIC, SLIDER_RELEASED, 0.9f);
    EXPECT_FLOAT_EQ(player.m_MusicVolume, 60.0f);
    Drag(COptionsWindow::TAG_SOUND, SLIDER_VALUE_CHANGED, 0.2f);
    // 50 is the volume from before the drag.
    EXPECT_FLOAT_EQ(player.m_SoundVolume, 50.0f) << "the sound volume waits for the release";
    Drag(COptionsWindow::TAG_SOUND, SLIDER_RELEASED, 0.4f);
    EXPECT_FLOAT_EQ(player.m_SoundVolume, 40.0f);
    // The list is exact: neither the music's release nor the sound slider's movement may add a
    // call.
    const std::vector<std::string> expected = {"volume music 0.30", "volume music 0.60", "volume sounds 0.40"};
    EXPECT_EQ(VolumeCalls(), expected);
    // One click for all five events, so dragging does not rattle.
    EXPECT_EQ(Played("button_click"), 1);
}

TEST_F(OptionsWindowTest, TheBoxesActAtOnceAndTheProfileIsWrittenOnClosing)
{
    CCursorWidget* cursor = TVZ::tarvel::managers::CScenesManager::GetInstance().GetCursor();
    ASSERT_NE(cursor, nullptr);
    CRunnerPlayer& player = *CRunnerPlayer::GetCurrent();
    Open(Window());
    display.calls.clear();
    Toggle(COptionsWindow::TAG_FULLSCREEN, true);
    Toggle(COptionsWindow::TAG_OWN_CURSOR, false);
    Toggle(COptionsWindow::TAG_VOICES, false);
    // The voices add no call, as they change only the profile.
    const std::vector<std::string> calls = {"full screen on", "arrow cursor"};
    EXPECT_EQ(display.calls, calls);
    EXPECT_TRUE(player.m_Fullscreen);
    EXPECT_FALSE(player.m_CustomCursor);
    // The game's drawn cursor goes when the system arrow comes, so the two are not on screen
    // together.
    EXPECT_FALSE(cursor->IsVisible());
    EXPECT_FALSE(player.IsVoicesEnabled());
    Toggle(COptionsWindow::TAG_OWN_CURSOR, true);
    EXPECT_EQ(display.calls.back(), "own cursor");
    EXPECT_TRUE(cursor->IsVisible());

    // With the old file gone, whatever is read below was written by closing the window.
    RemoveSavedFile("player_1.dat");
    Window().Hide();
    world.Frames(0.3f);
    EXPECT_EQ(Window().GetParent(), nullptr);
    const std::string saved = SavedFile("player_1.dat");
    // The value switched off above was held only in the profile until now.
    EXPECT_NE(saved.find("voices=\"false\""), std::string::npos) << saved;
}

TEST_F(OptionsWindowTest, ADisplayChangeShowsTheDisplaysFullScreenState)
{
    CRunnerPlayer::GetCurrent()->m_Fullscreen = false;
    Open(Window());
    ASSERT_FALSE(Box(COptionsWindow::TAG_FULLSCREEN).IsChecked());
    // Set directly on the fake display, so neither the window nor the profile hears of it yet.
    display.fullscreen = true; // switched outside the window (the window system's own key)
    Window().OnRenderChange(RENDER_CHANGE_BEFORE_RESET);
    // The notice before the reset changes nothing; the box reads the display's state once the
    // reset is over.
    EXPECT_FALSE(Box(COptionsWindow::TAG_FULLSCREEN).IsChecked());
    Window().OnRenderChange(RENDER_CHANGE_AFTER_RESET);
    EXPECT_TRUE(Box(COptionsWindow::TAG_FULLSCREEN).IsChecked());
    // The box is only redrawn to match. Running its handler would ask the display for a switch
    // that has already happened.
    EXPECT_TRUE(display.calls.empty()) << "no handler ran";
    // A switch made outside the window does not overwrite the choice stored for the player.
    EXPECT_FALSE(CRunnerPlayer::GetCurrent()->m_Fullscreen);
}

TEST_F(OptionsWindowTest, TheCreditsOpenOverTheOptions)
{
    Open(Window());
    Click(Window(), COptionsWindow::TAG_CREDITS);
    world.Frames(0.1f);
    CCreditsWindow* credits = CKeptWindow<CCreditsWindow>::Get();
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->IsShown());
    // The credits hang under the options window, which stays open beneath them.
    EXPECT_EQ(credits->GetParent(), &Window());
    // Get does not create the window, so null means that no message box has been asked for since
    // the test began.
    EXPECT_EQ(CKeptWindow<CConfirmWindow>::Get(), nullptr) << "no notice from the options";
    // Escape goes straight to the credits and must close them alone, leaving the options shown.
    credits->OnKeyUp(KEY_ESCAPE);
    world.Frames(0.3f);
    EXPECT_EQ(credits->GetParent(), nullptr);
    EXPECT_TRUE(Window().IsShown());
}
