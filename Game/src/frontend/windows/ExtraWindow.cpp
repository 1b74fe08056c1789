#include "frontend/windows/ExtraWindow.h"

void CExtraWindow::Init()
{
    InitFromLayout(LAYOUT, "Extras window");
    BindButton(TAG_CLOSE, [this] { Hide(); }, "close button");
}
