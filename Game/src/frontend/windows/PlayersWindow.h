#pragma once

#include "ui/BaseWidgetEvent.h"
#include "windows/GameWindow.h"

// The players of the title screen: a row per profile slot with the player's name (the current
// player's row fully opaque), and the buttons to add a player, rename or delete the current one.
// While no player exists the window cannot be closed and asks for a name at once.
class CPlayersWindow : public CGameWindow
{
public:
    static constexpr const char* LAYOUT = "xml/screens/title/players.xml";
    enum ETag
    {
        TAG_CLOSE = 100,
        TAG_ADD = 101,
        TAG_RENAME = 102,
        TAG_DELETE = 103,
        TAG_FIRST_ROW = 400, // the row of slot i has the tag 400 + i
        TAG_ROW_NAME = 0     // the name label under a row
    };
    static constexpr int ALPHA_CURRENT = 255;
    static constexpr int ALPHA_OTHER = 150;


    // Builds the window and fills its rows. It may run on the preloader's loading thread: the
    // cursor, the title's name label and the add-player window wait for the first showing.
    void Init() override;
    // The full refresh, on the main thread.
    void OnShow() override;
    // The chosen player's volumes and full screen take effect.
    void OnHide() override;
    void OnHideFinished() override { LeaveParent(); }

    // The rows, the buttons, the title's name label and the current player's cursor; without a
    // player the add-player window opens.
    void RefreshList();
    // A row's listener: a click makes its player current and writes the players list.
    TVZ::tarvel::ui::ReturnCodes SelectPlayer(TVZ::tarvel::ui::CBaseWidget* row,
                                              TVZ::tarvel::ui::CBaseWidget_EventType type);
    void OpenAddPlayer();
    void OpenEditPlayer();
    // Asks before the current player is deleted.
    void AskDeletePlayer();
    void DeleteCurrentPlayer();

private:
    // The rows and the buttons: widgets only, safe on the loading thread.
    void RefreshRows();
    // The title's name label, the cursor and, without a player, the add-player window.
    void RefreshOnMainThread();
    void ApplyCurrentCursor();
    // The title scene while it exists, else the parent this window was shown in.
    TVZ::tarvel::ui::CBaseWidget* DialogHost();
    void OpenNameWindow(bool edit);
};
