/*
 * Lets the player pick a game mode in memory and stores it only after the window has finished
 * hiding. OnShow copies the profile's mode into the choice and the buttons change it. OnOk hides
 * the window at once or, on a first start, through a message whose callback hides it.
 * OnHideFinished then writes the choice to the profile, saves it and runs the close callback.
 */
#include "frontend/windows/GameModeWindow.h"

#include "core/PlayersManager.h"
#include "level/GameServices.h"
#include "profiles/RunnerPlayer.h"
#include "ui/ButtonWidget.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

namespace
{
// In the order of the EGameMode values, because Select compares the index with the mode.
constexpr int MODE_TAGS[GAME_MODES_COUNT] = {CGameModeWindow::TAG_NORMAL, CGameModeWindow::TAG_MULTICLICK,
                                             CGameModeWindow::TAG_RELAXED};
} // namespace

void CGameModeWindow::Init()
{
    InitFromLayout(LAYOUT, "Game mode window");
    BindButton(TAG_OK, [this] { OnOk(); }, "OK button");
    BindButton(TAG_NORMAL, [this] { SelectNormal(); }, "normal button");
    BindButton(TAG_MULTICLICK, [this] { SelectMulticlick(); }, "multiclick button");
    BindButton(TAG_RELAXED, [this] { SelectRelaxed(); }, "relaxed button");
    // Init drops a callback set earlier, so SetOnClose has to come after it.
    m_OnClose = nullptr;
}

void CGameModeWindow::OnShow()
{
    const CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    Select(player ? player->GetMode() : GAME_MODE_RELAXED);
}

void CGameModeWindow::Select(EGameMode mode)
{
    m_Chosen = mode;
    for (int i = 0; i < GAME_MODES_COUNT; ++i)
    {
        if (auto* button = FindPart<TVZ::tarvel::ui::CButtonWidget>(MODE_TAGS[i], "mode button", false))
            button->SetDisabled(i == mode);
    }
}

void CGameModeWindow::OnOk()
{
    const CRunnerPlayer* player = CRunnerPlayer::GetCurrent();
    if (!player || !player->IsFirstStart())
    {
        Hide();
        return;
    }
    CConfirmWindow* message = CKeptWindow<CConfirmWindow>::GetOrCreate();
    // The kept message can outlive this window, so the life token is tested before the window is
    // touched.
    const CConfirmWindow::Callback hide = [this, life = GetLifeToken()] {
        if (!life.expired())
            HideAfterMessage();
    };
    message->Setup(CConfirmWindow::MODE_ONE_ANSWER, hide, hide);
    message->SetTexts("dialog_game_mode_title", "dialog_game_mode_description");
    MoveUnder(message, this);
    message->Show();
}

void CGameModeWindow::HideAfterMessage()
{
    if (IsShown())
        Hide();
}

void CGameModeWindow::OnHideFinished()
{
    if (CRunnerPlayer* player = CRunnerPlayer::GetCurrent())
    {
        player->SetMode(m_Chosen);
        // Cleared before SaveCurrent, so that the saved profile no longer counts as a first start.
        player->SetFirstStart(false);
        if (TVZ::CPlayersManager* players = CGameServices::GetPlayers())
            players->SaveCurrent();
    }
    LeaveParent();
    // Taken out first: the callback may show the window again with a callback of its own.
    const Callback closed = std::move(m_OnClose);
    m_OnClose = nullptr;
    if (closed)
        closed();
}
