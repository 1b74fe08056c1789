#pragma once

#include "windows/GameWindow.h"

// The list of the trophies, opened from the title screen. This form opens and closes; the rows
// of trophies come with the trophy screens.
class CTrophyListWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/title/window_trophy_list.xml";
    static constexpr int TAG_CLOSE = 100;

    // The one window of the run, made on the first call.
    static CTrophyListWindow* GetInstance();

    void Init() override;
    void OnHideFinished() override { LeaveParent(); }
};
