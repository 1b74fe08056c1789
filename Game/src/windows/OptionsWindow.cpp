/*
 * Ties the sliders and checkboxes of the options layout to the current profile. Data runs both
 * ways: OnShow copies the profile's values into the controls, and a control's handler writes the
 * new value to the profile and applies it to the sound groups, the display or the cursor. Without
 * a profile these three still take effect, but nothing is stored; the voices setting exists only
 * in the profile. Handlers do not save, so the profile is written once, in OnHideFinished.
 */
#include "windows/OptionsWindow.h"

#include "core/PlayersManager.h"
#include "level/GameDisplay.h"
#include "level/GameServices.h"
#include "level/GameSounds.h"
#include "profiles/RunnerPlayer.h"
#include "render/RenderChangeType.h"
#include "ui/CheckboxWidget.h"
#include "ui/SliderWidget.h"
#include "ui/WidgetServices.h"
#include "windows/CreditsWindow.h"
#include "windows/KeptWindow.h"
#include "windows/ProfileSettings.h"

using namespace TVZ::tarvel::ui;

namespace
{
constexpr float PERCENT = 100.0f;

TVZ::CBasePlayer* CurrentProfile()
{
    TVZ::CPlayersManager* players = CGameServices::GetPlayers();
    return players ? players->GetCurrentPlayer() : nullptr;
}

void SetGroupVolume(float value, const char* group)
{
    if (IGameSounds* sounds = CGameServices::GetSounds())
        sounds->SetGroupVolume(value, group);
}
} // namespace

void COptionsWindow::Init()
{
    InitFromLayout(LAYOUT, "Options window");
    BindButton(TAG_CLOSE, [this] { Hide(); }, "close button");
    BindButton(TAG_CREDITS, [this] { ShowCredits(); }, "credits button");
    BindSliders();
    BindCheckboxes();
}

void COptionsWindow::BindSliders()
{
    const auto life = GetLifeToken();
    // Music follows the slider while it moves. The sound slider below acts on release instead,
    // because SetSoundVolume plays a sample that would otherwise sound at each step of a drag.
    if (auto* music = FindPart<CSliderWidget>(TAG_MUSIC, "music slider"))
        music->SetChangeHandler([this, life](CSliderWidget*, CSliderWidget_EventType event, float value) {
            if (!life.expired() && event == SLIDER_VALUE_CHANGED)
                SetMusicVolume(value);
        });
    if (auto* sound = FindPart<CSliderWidget>(TAG_SOUND, "sound slider"))
        sound->SetChangeHandler([this, life](CSliderWidget*, CSliderWidget_EventType event, float value) {
            if (!life.expired() && event == SLIDER_RELEASED)
                SetSoundVolume(value);
        });
}

void COptionsWindow::BindCheckboxes()
{
    // One row for each checkbox: its tag, its name in error lines and the method that applies it.
    // A new checkbox of this kind needs a row here and a line in OnShow.
    const struct
    {
        int tag;
        const char* what;
        void (COptionsWindow::*apply)(bool);
    } boxes[] = {{TAG_OWN_CURSOR, "cursor checkbox", &COptionsWindow::SetOwnCursor},
                 {TAG_FULLSCREEN, "full screen checkbox", &COptionsWindow::SetFullscreen},
                 {TAG_VOICES, "voices checkbox", &COptionsWindow::SetVoices}};
    for (const auto& box : boxes)
    {
        auto* checkbox = FindPart<CCheckboxWidget>(box.tag, box.what);
        if (!checkbox)
            continue;
        checkbox->m_ChangeHandler = [this, apply = box.apply, life = GetLifeToken()](CCheckboxWidget*, CCheckboxWidget_EventType event) {
            // Every event other than Checked counts as switched off.
            if (!life.expired())
                (this->*apply)(event == CheckboxEvent_Checked);
        };
    }
}

void COptionsWindow::OnShow()
{
    const TVZ::CBasePlayer* profile = CurrentProfile();
    if (!profile)
        return;
    // The profile keeps percent and the slider takes a fraction: 70 is shown as 0.7, and
    // SetMusicVolume turns 0.7 back into 70.
    if (auto* music = FindPart<CSliderWidget>(TAG_MUSIC, "music slider", false))
        music->SetPercent(profile->m_MusicVolume / PERCENT, false);
    if (auto* sound = FindPart<CSliderWidget>(TAG_SOUND, "sound slider", false))
        sound->SetPercent(profile->m_SoundVolume / PERCENT, false);
    // Read from the display and not from the profile, since the mode can change without this
    // window.
    ShowFullscreenState();
    if (auto* cursor = FindPart<CCheckboxWidget>(TAG_OWN_CURSOR, "cursor checkbox", false))
        cursor->SetChecked(profile->m_CustomCursor);
    const auto* runner = dynamic_cast<const CRunnerPlayer*>(profile);
    // A profile that is not a CRunnerPlayer has no voices setting, so the box is shown unchecked.
    if (auto* voices = FindPart<CCheckboxWidget>(TAG_VOICES, "voices checkbox", false))
        voices->SetChecked(runner && runner->IsVoicesEnabled());
}

void COptionsWindow::ShowFullscreenState()
{
    IGameDisplay* display = CGameServices::GetDisplay();
    if (auto* fullscreen = FindPart<CCheckboxWidget>(TAG_FULLSCREEN, "full screen checkbox", false))
        fullscreen->SetChecked(display && display->IsFullscreen());
}

void COptionsWindow::OnRenderChange(int changeType)
{
    CGameWindow::OnRenderChange(changeType);
    if (changeType == RENDER_CHANGE_AFTER_RESET)
        ShowFullscreenState();
}

void COptionsWindow::OnHideFinished()
{
    if (TVZ::CPlayersManager* players = CGameServices::GetPlayers())
        players->SaveCurrent();
    LeaveParent();
}

void COptionsWindow::ShowCredits()
{
    CCreditsWindow* credits = CKeptWindow<CCreditsWindow>::GetOrCreate();
    // The credits are one kept window that may still be under another parent, so they are moved
    // here before they are shown.
    MoveUnder(credits, this);
    credits->Show();
}

void COptionsWindow::SetMusicVolume(float value)
{
    if (TVZ::CBasePlayer* profile = CurrentProfile())
        profile->m_MusicVolume = value * PERCENT;
    SetGroupVolume(value, "music");
}

void COptionsWindow::SetSoundVolume(float value)
{
    if (TVZ::CBasePlayer* profile = CurrentProfile())
        profile->m_SoundVolume = value * PERCENT;
    SetGroupVolume(value, "sounds");
    // A sample at the new volume.
    CGameServices::PlaySound("button_click");
}

void COptionsWindow::SetFullscreen(bool on)
{
    TVZ::CBasePlayer* profile = CurrentProfile();
    if (profile)
        profile->m_Fullscreen = on;
    if (IGameDisplay* display = CGameServices::GetDisplay())
        display->SetFullscreen(profile ? profile->m_Fullscreen : on);
}

void COptionsWindow::SetOwnCursor(bool on)
{
    if (TVZ::CBasePlayer* profile = CurrentProfile())
        profile->m_CustomCursor = on;
    CProfileSettings::ApplyCursor(on);
}

void COptionsWindow::SetVoices(bool on)
{
    if (auto* runner = dynamic_cast<CRunnerPlayer*>(CurrentProfile()))
        runner->SetVoicesEnabled(on);
}
