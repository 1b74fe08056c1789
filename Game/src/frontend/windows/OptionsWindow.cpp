/*
 * Builds the options window from its layout and, once it has finished hiding, saves the current
 * profile before leaving the parent; GetKeptOrCreate hands out the kept window.
 */
#include "frontend/windows/OptionsWindow.h"

#include "core/PlayersManager.h"
#include "level/GameServices.h"
#include "play/windows/KeptWindow.h"

COptionsWindow* COptionsWindow::GetKeptOrCreate()
{
    return CKeptWindow<COptionsWindow>::GetOrCreate();
}

void COptionsWindow::Init()
{
    InitFromLayout(LAYOUT, "Options window");
    BindButton(TAG_CLOSE, [this] { Hide(); }, "close button");
}

void COptionsWindow::OnHideFinished()
{
    if (TVZ::CPlayersManager* players = CGameServices::GetPlayers())
        players->SaveCurrent();
    LeaveParent();
}
