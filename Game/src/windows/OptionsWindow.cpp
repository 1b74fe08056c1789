#include "windows/OptionsWindow.h"

#include "core/PlayersManager.h"
#include "level/GameServices.h"
#include "windows/KeptWindow.h"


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
