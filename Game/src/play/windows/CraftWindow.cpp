#include "play/windows/CraftWindow.h"

#include "windows/KeptWindow.h"


void CCraftWindow::Init()
{
    CWindowWidget::Init();
    SetPersistent(true);
}

void CCraftWindow::ResetPlaces()
{
    SetDisabled(true);
    SetOpacity(0.0f);
}
