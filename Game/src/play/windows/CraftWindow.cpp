#include "play/windows/CraftWindow.h"

#include "play/windows/KeptWindow.h"

CCraftWindow* CCraftWindow::GetKeptOrCreate()
{
    return CKeptWindow<CCraftWindow>::GetOrCreate();
}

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
