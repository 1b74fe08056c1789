#include "play/windows/TutorialWindow.h"

#include "play/windows/KeptWindow.h"

CTutorialWindow* CTutorialWindow::GetKeptOrCreate()
{
    return CKeptWindow<CTutorialWindow>::GetOrCreate();
}

void CTutorialWindow::Init()
{
    CWindowWidget::Init();
    SetPersistent(true);
    SetCloseOnEsc(false);
    Reset();
}

void CTutorialWindow::Reset()
{
    m_CurrentStep = -1;
    m_NextStep = -1;
    m_Skipped = false;
}
