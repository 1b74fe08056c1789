#pragma once

#include "windows/GameWindow.h"

#include <string>

// Tells the player about a booster a level script has just made available: its picture, its
// name and what it does. Made on first use and kept for the run; it leaves its parent once
// closed.
class CBoosterWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/game/booster.xml";
    static constexpr const char* OPEN_SOUND = "game_booster_show";
    static constexpr const char* CLOSE_SOUND = "game_booster_hide";
    enum ETag
    {
        TAG_CLOSE = 100,
        TAG_IMAGE = 200,
        TAG_TITLE = 400,
        TAG_TEXT = 401
    };

    // The layout, its close button and the window's sounds.
    void Init() override;
    // The booster's picture, title and description.
    void ShowBooster(const std::string& id);
    // The information panel hides.
    void OnShow() override;
    // The window leaves its parent.
    void OnHideFinished() override { LeaveParent(); }

    const std::string& GetBoosterId() const { return m_Id; }

private:
    std::string m_Id;
};
