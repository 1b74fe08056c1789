/*
 * Passes profile settings on to the display, the sound groups and the cursor widget. Each service
 * is fetched at the call and passed over when it is null, and nothing is written back to the
 * profile.
 */
#include "windows/ProfileSettings.h"

#include "core/BasePlayer.h"
#include "level/GameDisplay.h"
#include "level/GameServices.h"
#include "level/GameSounds.h"
#include "managers/ScenesManager.h"
#include "ui/CursorWidget.h"

void CProfileSettings::ApplyCursor(bool ownCursor)
{
    if (IGameDisplay* display = CGameServices::GetDisplay())
        display->UseOwnCursor(ownCursor);
    if (TVZ::tarvel::ui::CCursorWidget* cursor = CGameServices::GetScenes().GetCursor())
        cursor->SetVisible(ownCursor);
}

void CProfileSettings::ApplyVolumes(const TVZ::CBasePlayer& profile)
{
    IGameSounds* sounds = CGameServices::GetSounds();
    if (!sounds)
        return;
    // The groups take a fraction, so a stored 75 becomes 0.75.
    sounds->SetGroupVolume(profile.m_MusicVolume / 100.0f, "music");
    sounds->SetGroupVolume(profile.m_SoundVolume / 100.0f, "sounds");
}

void CProfileSettings::ApplyFullscreen(bool on)
{
    IGameDisplay* display = CGameServices::GetDisplay();
    if (display && display->IsFullscreen() != on)
        display->SetFullscreen(on);
}
