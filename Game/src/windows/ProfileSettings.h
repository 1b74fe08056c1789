#pragma once

namespace TVZ
{
class CBasePlayer;
}

// A profile's settings put into effect at once: the cursor, the volumes and full screen. The
// options and the players windows use them when a setting or the player changes.
class CProfileSettings
{
public:
    // The game's own cursor: the system cursor hidden and the scenes' cursor widget shown; or the
    // system arrow with the cursor widget hidden.
    static void ApplyCursor(bool ownCursor);
    // The sound groups "music" and "sounds" at the profile's volumes (0 to 100).
    static void ApplyVolumes(const TVZ::CBasePlayer& profile);
    // Switches full screen when the display is not in the profile's state.
    static void ApplyFullscreen(bool on);
};
