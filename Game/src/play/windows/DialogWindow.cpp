#include "play/windows/DialogWindow.h"

void CDialogWindow::Init()
{
    CWindowWidget::Init();
}
