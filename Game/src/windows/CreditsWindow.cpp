#include "windows/CreditsWindow.h"

#include "core/PlayersManager.h"
#include "level/GameServices.h"
#include "windows/KeptWindow.h"


void CCreditsWindow::Init()
{
    m_UnlockNotice = false;
    InitFromLayout(LAYOUT, "Credits window");
    m_OnClosed = nullptr;
    BindButton(TAG_CLOSE, [this] { Hide(); }, "close button");
}

void CCreditsWindow::OnHideFinished()
{
    if (TVZ::CPlayersManager* players = CGameServices::GetPlayers())
        players->SaveCurrent();
    LeaveParent();
    const std::function<void()> closed = std::move(m_OnClosed);
    m_OnClosed = nullptr;
    if (closed)
        closed();
}
