#pragma once

#include "core/Vector.h"

// The window calls of the game's windows: full screen, the system cursor and the screen size.
// The application's own unless a test put another display in its place
// (CGameServices::SetDisplay).
class IGameDisplay
{
public:
    virtual ~IGameDisplay() = default;

    // Whether the game runs in full screen now.
    virtual bool IsFullscreen() = 0;
    // Switches between the window and full screen.
    virtual void SetFullscreen(bool on) = 0;
    // The system cursor: hidden while the game draws its own, the standard arrow otherwise.
    virtual void UseOwnCursor(bool own) = 0;
    // The size of the screen in design units.
    virtual TVZ::Vector GetScreenSize() = 0;
};
