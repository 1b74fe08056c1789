#include "frontend/windows/TrophyListWindow.h"

#include "windows/KeptWindow.h"

CTrophyListWindow* CTrophyListWindow::GetInstance()
{
    return CKeptWindow<CTrophyListWindow>::GetOrCreate();
}

void CTrophyListWindow::Init()
{
    InitFromLayout(LAYOUT, "Trophy list window");
    BindButton(TAG_CLOSE, [this] { Hide(); }, "menu button");
}
