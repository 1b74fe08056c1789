/*
 * Shows the profile slots as rows and lets the player choose, add, rename or delete a profile.
 * Init binds the buttons and row listeners and fills the rows; the work on the title scene, the
 * cursor and other windows waits for OnShow. Changes come back through RefreshList, which redraws
 * the rows and then opens the name window if no profile is left. The current slot lives in the
 * players manager, not here, so each step reads it from there. Volumes and full screen follow when
 * the window hides.
 */
#include "frontend/windows/PlayersWindow.h"

#include "core/Color.h"
#include "core/PlayersManager.h"
#include "frontend/TitleScene.h"
#include "frontend/windows/AddPlayerWindow.h"
#include "level/GameServices.h"
#include "ui/ButtonWidget.h"
#include "ui/TextWidget.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"
#include "windows/ProfileSettings.h"

using namespace TVZ::tarvel::ui;

void CPlayersWindow::Init()
{
    InitFromLayout(LAYOUT, "Players window");
    BindButton(TAG_CLOSE, [this] { Hide(); }, "close button");
    BindButton(TAG_ADD, [this] { OpenAddPlayer(); }, "add button");
    BindButton(TAG_RENAME, [this] { OpenEditPlayer(); }, "rename button");
    BindButton(TAG_DELETE, [this] { AskDeletePlayer(); }, "delete button");
    const TVZ::CPlayersManager* players = CGameServices::GetPlayers();
    // Without a players manager there are no slots, so no row gets a listener.
    const int slots = players ? players->GetPlayersCount() : 0;
    for (int i = 0; i < slots; ++i)
    {
        CBaseWidget* row = FindPart<CBaseWidget>(TAG_FIRST_ROW + i, "player row");
        if (!row)
            continue;
        row->SetCatchTouch(true);
        // The listener does nothing once the window is gone, as the life token has then expired.
        row->SetListener([this, life = GetLifeToken()](CBaseWidget* widget, CBaseWidget_EventType type, CBaseWidget_EventData) {
            return life.expired() ? RC_CONTINUE : SelectPlayer(widget, type);
        });
    }
    RefreshRows();
}

void CPlayersWindow::OnShow()
{
    RefreshList();
}

void CPlayersWindow::RefreshList()
{
    RefreshRows();
    RefreshOnMainThread();
}

void CPlayersWindow::RefreshRows()
{
    TVZ::CPlayersManager* players = CGameServices::GetPlayers();
    if (!players)
        return;
    const TVZ::CBasePlayer* current = players->GetCurrentPlayer();
    const int slots = players->GetPlayersCount();
    int created = 0;
    for (int i = 0; i < slots; ++i)
    {
        const TVZ::CBasePlayer* profile = players->GetProfile(i);
        const bool shown = profile && profile->m_Created;
        // Counted before the row is looked up, so a profile whose row is absent from the layout
        // still counts for the buttons below.
        created += shown ? 1 : 0;
        CBaseWidget* row = GetChildByTag(TAG_FIRST_ROW + i, true);
        if (!row)
            continue;
        row->SetVisible(shown);
        if (!shown)
            continue;
        // The profile pointers are compared, so with slot 1 current its row gets alpha 255 and the
        // other shown rows 150.
        const unsigned alpha = profile == current ? ALPHA_CURRENT : ALPHA_OTHER;
        row->SetColor(TVZ::Color(alpha, 255, 255, 255), true);
        if (auto* name = dynamic_cast<CTextWidget*>(row->GetChildByTag(TAG_ROW_NAME, false)))
            name->SetText(profile->GetName());
    }
    // With 6 slots and 6 profiles nothing can be added; with 5 profiles the button works again.
    if (CBaseWidget* add = GetChildByTag(TAG_ADD, true))
        add->SetDisabled(created >= slots);
    if (CBaseWidget* close = GetChildByTag(TAG_CLOSE, true))
        close->SetDisabled(created == 0);
    // Esc follows the same rule as the close button: both are blocked while no profile exists.
    SetCloseOnEsc(created > 0);
}

void CPlayersWindow::RefreshOnMainThread()
{
    if (g_TitleScene)
        g_TitleScene->UpdatePlayerName();
    ApplyCurrentCursor();
    const TVZ::CPlayersManager* players = CGameServices::GetPlayers();
    // The name window's close callback runs RefreshList, so closing it without making a profile
    // leads back here and opens it again.
    if (players && players->GetCreatedCount() == 0)
        OpenNameWindow(false);
}

void CPlayersWindow::ApplyCurrentCursor()
{
    TVZ::CPlayersManager* players = CGameServices::GetPlayers();
    if (const TVZ::CBasePlayer* current = players ? players->GetCurrentPlayer() : nullptr)
        CProfileSettings::ApplyCursor(current->m_CustomCursor);
}

ReturnCodes CPlayersWindow::SelectPlayer(CBaseWidget* row, CBaseWidget_EventType type)
{
    TVZ::CPlayersManager* players = CGameServices::GetPlayers();
    // Rows react to the release of the mouse button only; other events pass through with the same
    // return code.
    if (type != BW_MOUSE_UP || !row || !row->IsVisible() || !players)
        return RC_CONTINUE;
    // The slot comes from the tag: a row tagged 402 stands for slot 2.
    const int slot = row->GetTag() - TAG_FIRST_ROW;
    const TVZ::CBasePlayer* profile = players->GetProfile(slot);
    if (!profile || !profile->m_Created)
        return RC_CONTINUE;
    // Set before the calls below, since the cursor and the rows are taken from the current
    // profile.
    players->m_Current = slot;
    players->SaveList();
    ApplyCurrentCursor();
    RefreshList();
    return RC_CONTINUE;
}

void CPlayersWindow::OpenAddPlayer()
{
    OpenNameWindow(false);
}

void CPlayersWindow::OpenEditPlayer()
{
    OpenNameWindow(true);
}

void CPlayersWindow::OpenNameWindow(bool edit)
{
    CAddPlayerWindow* names = CKeptWindow<CAddPlayerWindow>::GetOrCreate();
    // The name window goes under the scene or this window's parent, not under this window itself.
    if (CBaseWidget* host = DialogHost())
        MoveUnder(names, host);
    // Set on each opening, as the window is kept and shared; adding and renaming both end in a
    // refresh of the list.
    names->SetCloseCallback([this, life = GetLifeToken()] {
        if (!life.expired())
            RefreshList();
    });
    if (edit)
        names->SetEditMode();
    else
        names->SetAddMode();
}

void CPlayersWindow::AskDeletePlayer()
{
    CConfirmWindow* question = CKeptWindow<CConfirmWindow>::GetOrCreate();
    if (CBaseWidget* host = DialogHost())
        MoveUnder(question, host);
    question->Setup(
        CConfirmWindow::MODE_YES_NO,
        [this, life = GetLifeToken()] {
            if (!life.expired())
                DeleteCurrentPlayer();
        },
        nullptr);
    question->SetTexts("dialog_delete_player_title", "dialog_delete_player_text");
    question->Show();
}

void CPlayersWindow::DeleteCurrentPlayer()
{
    // Deletes whichever slot is current when the answer comes. If that was the last profile, the
    // refresh asks for a new name.
    if (TVZ::CPlayersManager* players = CGameServices::GetPlayers())
        players->DeletePlayer(players->m_Current);
    RefreshList();
}

void CPlayersWindow::OnHide()
{
    // Applied once for the profile chosen in the end, while the cursor already changes with each
    // selection.
    TVZ::CPlayersManager* players = CGameServices::GetPlayers();
    const TVZ::CBasePlayer* current = players ? players->GetCurrentPlayer() : nullptr;
    if (!current)
        return;
    CProfileSettings::ApplyVolumes(*current);
    CProfileSettings::ApplyFullscreen(current->m_Fullscreen);
}

CBaseWidget* CPlayersWindow::DialogHost()
{
    if (g_TitleScene)
        if (CBaseWidget* scene = g_TitleScene->GetSceneWidget())
            return scene;
    return GetParent();
}
