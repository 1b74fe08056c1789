/*
 * Takes a player's name and hands it to the players manager, either as a new player or as a rename
 * of the current one. The two mode methods set a flag and a title, and that flag decides which way
 * OK goes. OK tests for an empty name, then for a taken one, and returns from either refusal
 * before the close callback and Hide are reached. Init has to run first, since it finds the
 * widgets and binds the buttons that the other methods use.
 */
#include "frontend/windows/AddPlayerWindow.h"

#include "core/Console.h"
#include "core/PlayersManager.h"
#include "level/GameServices.h"
#include "ui/ButtonWidget.h"
#include "ui/InputTextWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"

using namespace TVZ::tarvel::ui;

void CAddPlayerWindow::Init()
{
    InitFromLayout(LAYOUT, "Add player window");
    m_EditMode = false;
    m_OnClose = nullptr;
    m_Title = dynamic_cast<CTextWidget*>(GetChildByTag(TAG_TITLE, true));
    if (!m_Title)
        TVZ::PrintError("Warning! Window add player title text cant find");
    m_Input = dynamic_cast<CInputTextWidget*>(GetChildByTag(TAG_INPUT, true));
    if (!m_Input)
        TVZ::PrintError("Warning! Window add player input text cant find");
    const struct
    {
        int tag;
        const char* missing;
    } buttons[] = {{TAG_OK, "Warning! Window add Player ok btn cant find"},
                   {TAG_CANCEL, "Warning! Window add Player cancel btn cant find"}};
    // A button that is not found is logged and skipped, so the other one still gets its handler.
    for (const auto& entry : buttons)
    {
        auto* button = dynamic_cast<CButtonWidget*>(GetChildByTag(entry.tag, true));
        if (!button)
        {
            TVZ::PrintError("%s", entry.missing);
            continue;
        }
        // The life token is kept beside the raw this pointer: once it has expired the click is
        // dropped, so a destroyed window is not touched.
        button->m_ClickHandler = [this, life = GetLifeToken()](CButtonWidget* clicked, CButtonWidget_EventType event) {
            if (!life.expired())
                OnButton(clicked, event);
        };
    }
}

void CAddPlayerWindow::OnShow()
{
    if (!m_Input)
        return;
    m_Input->SetText(L"");
    m_Input->SetCaret(0);
    m_Input->SetHovered(true);
    m_Input->SetFocused(true);
    m_Input->UpdateCaret();
}

void CAddPlayerWindow::SetAddMode()
{
    m_EditMode = false;
    if (m_Input)
        m_Input->SetText(L"");
    SetTitle("add_player_title");
    Show();
}

void CAddPlayerWindow::SetEditMode()
{
    // OnShow empties the field, so the current name is filled in only after the call to Show.
    Show();
    if (m_Input)
    {
        TVZ::CPlayersManager* players = CGameServices::GetPlayers();
        const TVZ::CBasePlayer* current = players ? players->GetCurrentPlayer() : nullptr;
        m_Input->SetText(current ? current->GetName() : std::wstring());
        // The caret goes behind the last character, so a four-letter name puts it at 4 and typing
        // appends.
        m_Input->SetCaret(static_cast<int>(m_Input->GetText().size()));
        m_Input->UpdateCaret();
    }
    m_EditMode = true;
    SetTitle("edit_player_title");
}

void CAddPlayerWindow::SetTitle(const char* key)
{
    if (!m_Title)
    {
        TVZ::PrintError("Warning! Window AddPlayer title label cant find");
        return;
    }
    m_Title->SetText(CWidgetServices::GetText(key));
}

void CAddPlayerWindow::OnButton(CButtonWidget* button, int event)
{
    if (!button || event != ButtonEvent_Clicked)
        return;
    if (button->GetTag() == TAG_CANCEL)
    {
        Hide();
        return;
    }
    if (button->GetTag() != TAG_OK)
        return;
    const std::wstring name = m_Input ? m_Input->GetText() : std::wstring();
    TVZ::CPlayersManager* players = CGameServices::GetPlayers();
    if (name.empty())
    {
        ShowEmptyNameDialog();
        return;
    }
    // The mode goes along with the name to the check. Without a players manager both the check and
    // the write are skipped, and the window still runs its callback and closes.
    if (players && players->IsNameTaken(m_EditMode, name))
    {
        ShowDuplicateNameDialog();
        return;
    }
    if (players && m_EditMode)
    {
        if (TVZ::CBasePlayer* current = players->GetCurrentPlayer())
            current->SetName(name);
        // Written at once: a rename must not wait for the next save, which may never come. The
        // spare profile (no player current) stays out of the player slots.
        if (players->m_Current >= 0)
            players->SaveCurrent();
    }
    else if (players)
    {
        players->AddPlayer(name);
    }
    if (m_OnClose)
    {
        // The callback runs from a local copy, so it stays alive even if it calls SetCloseCallback
        // and replaces the member while running.
        const Callback closed = m_OnClose;
        closed();
    }
    Hide();
}

void CAddPlayerWindow::ShowEmptyNameDialog()
{
    ShowMessage("dialog_empty_name_title", "dialog_empty_name_text");
}

void CAddPlayerWindow::ShowDuplicateNameDialog()
{
    ShowMessage("dialog_duplicate_name_title", "dialog_duplicate_name_text");
}

void CAddPlayerWindow::ShowMessage(const char* titleKey, const char* textKey)
{
    // The message window is kept between uses, so its mode and texts are set again before it is
    // shown.
    CConfirmWindow* message = CKeptWindow<CConfirmWindow>::GetOrCreate();
    message->Setup(CConfirmWindow::MODE_ONE_ANSWER, nullptr, nullptr);
    message->SetTexts(titleKey, textKey);
    MoveUnder(message, this);
    message->Show();
}
