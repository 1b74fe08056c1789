/*
 * Collects the player's choice during a pause and acts on it only after the window has closed. A
 * button stores a result and calls Hide, by way of a yes/no question for restart and exit;
 * OnHideFinished then reads the result and passes it to the scene. The options and the guide open
 * from here without changing the result.
 */
#include "play/windows/PauseWindow.h"

#include "play/InfoPanel.h"
#include "play/SceneDuskhollow.h"
#include "windows/ConfirmWindow.h"
#include "windows/KeptWindow.h"
#include "windows/OptionsWindow.h"
#include "windows/StrategyGuideWindow.h"


void CPauseWindow::Init()
{
    InitFromLayout(LAYOUT, "Pause window");
    m_Result = RESULT_CONTINUE;
    BindButton(TAG_EXIT, [this] { Confirm(RESULT_EXIT, "dialog_leave_level_title", "dialog_leave_level_text"); },
               "exit button");
    BindButton(TAG_CONTINUE, [this] {
        m_Result = RESULT_CONTINUE;
        Hide();
    }, "continue button");
    BindButton(TAG_RESTART, [this] { Confirm(RESULT_RESTART, "dialog_restart_level_title", "dialog_restart_level_text"); },
               "restart button");
    BindButton(TAG_OPTIONS, [this] { ShowOptions(); }, "options button");
    // A layout may leave the strategy guide out.
    BindButton(TAG_GUIDE, [this] { ShowGuide(); }, "strategy guide button", false);
}

void CPauseWindow::OnShow()
{
    if (IInfoDisplay* panel = g_GameScene ? g_GameScene->GetInfoPanel() : nullptr)
        panel->Hide();
    // The window is reused, so an earlier restart or exit must not still be stored when this pause
    // ends.
    m_Result = RESULT_CONTINUE;
}

void CPauseWindow::OnHideFinished()
{
    CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    if (!scene)
        return;
    if (m_Result == RESULT_RESTART)
        scene->RestartLevel();
    else if (m_Result == RESULT_EXIT)
        scene->ExitToMap();
}

void CPauseWindow::Confirm(int result, const char* titleKey, const char* textKey)
{
    CConfirmWindow* question = CKeptWindow<CConfirmWindow>::GetOrCreate();
    question->Setup(
        CConfirmWindow::MODE_YES_NO,
        [this, result, life = GetLifeToken()] {
            // The question is a window of its own and can outlive this one, so the token is tested
            // before any member is touched.
            if (life.expired())
                return;
            m_Result = result;
            Hide();
        },
        nullptr);
    question->SetTexts(titleKey, textKey);
    MoveUnder(question, this);
    question->Show();
}

void CPauseWindow::ShowOptions()
{
    COptionsWindow* options = CKeptWindow<COptionsWindow>::GetOrCreate();
    MoveUnder(options, this);
    options->Show();
}

void CPauseWindow::ShowGuide()
{
    CStrategyGuideWindow* guide = CKeptWindow<CStrategyGuideWindow>::GetOrCreate();
    MoveUnder(guide, this);
    // The guide opens at the level and mode being played; without a scene nothing is selected
    // here.
    if (g_GameScene)
        guide->SelectLevel(g_GameScene->GetLevel(), g_GameScene->IsGVMode());
    guide->Show();
}
