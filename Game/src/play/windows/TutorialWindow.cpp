#include "play/windows/TutorialWindow.h"

#include "windows/KeptWindow.h"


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
