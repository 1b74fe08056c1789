#pragma once

#include "windows/GameWindow.h"

// The player's settings: music and sound volumes, full screen, the game's own cursor, voices, and
// the way to the credits. Kept for the run; the title and the pause window show it. The controls
// come with the front end's screens; this form opens and closes it and saves the profile.
class COptionsWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/common/options.xml";
    static constexpr int TAG_CLOSE = 100;


    void Init() override;
    // Saves the current profile and leaves the parent.
    void OnHideFinished() override;
};
