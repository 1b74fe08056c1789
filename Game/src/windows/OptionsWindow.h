#pragma once

#include "windows/GameWindow.h"

namespace TVZ
{
class CBasePlayer;
}
class CRunnerPlayer;

// The player's settings: music and sound volumes, full screen, the game's own cursor and the
// characters' voices, and the way to the credits. Every change acts at once and is kept in the
// current profile, which is saved when the window closes. Kept for the run; the title and the
// pause window show it.
class COptionsWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/common/options.xml";
    enum ETag
    {
        TAG_CLOSE = 100,
        TAG_CREDITS = 101,
        TAG_MUSIC = 200,
        TAG_SOUND = 201,
        TAG_OWN_CURSOR = 300,
        TAG_FULLSCREEN = 301,
        TAG_VOICES = 302
    };


    void Init() override;
    // The controls show the current values; no handler runs.
    void OnShow() override;
    // After a display or mode change the full-screen box shows the display's state again.
    void OnRenderChange(int changeType) override;
    // Saves the current profile and leaves the parent.
    void OnHideFinished() override;

private:
    void BindSliders();
    void BindCheckboxes();
    void ShowCredits();
    void SetMusicVolume(float value);
    void SetSoundVolume(float value);
    void SetFullscreen(bool on);
    void SetOwnCursor(bool on);
    void SetVoices(bool on);
    void ShowFullscreenState();
};
