#pragma once

#include "windows/GameWindow.h"

// The window view of crafting: professions as tabs, their recipes as rows, and the items held.
// Made once for the run; every level start resets it, and the HUD's craft button shows it. Its
// layout and rows come with crafting; this form is the window the scene moves and resets.
class CCraftWindow : public CGameWindow
{
public:

    // Persistent.
    void Init() override;
    // At a level start: disabled and transparent; every inventory place empty.
    void ResetPlaces();
};
