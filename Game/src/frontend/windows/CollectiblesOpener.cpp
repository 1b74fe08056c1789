/*
 * Puts the kept collectibles window under the caller's widget and shows it; a null parent returns
 * before the window is fetched or made.
 */
#include "frontend/windows/CollectiblesOpener.h"

#include "frontend/windows/CollectiblesWindow.h"
#include "windows/KeptWindow.h"

CCollectiblesOpener& CCollectiblesOpener::GetInstance()
{
    static CCollectiblesOpener opener;
    return opener;
}

void CCollectiblesOpener::ShowCollectibles(TVZ::tarvel::ui::CBaseWidget* parent)
{
    if (!parent)
        return;
    CCollectiblesWindow* window = CKeptWindow<CCollectiblesWindow>::GetOrCreate();
    CGameWindow::MoveUnder(window, parent);
    window->Show();
}
