#include "play/GameCraftManager.h"

#include "core/Console.h"
#include "ui/WidgetRegistry.h"

CGameCraftManager& CGameCraftManager::GetInstance()
{
    static CGameCraftManager* manager = TVZ::tarvel::Create<CGameCraftManager>();
    return *manager;
}

void CGameCraftManager::Init()
{
    SetPersistent(true);
}

void CGameCraftManager::RefreshPanel()
{
    // The professions and their rows are built with crafting.
}

void CGameCraftManager::RefreshAll()
{
    // The recipes are evaluated with crafting.
}

void CGameCraftManager::UnlockRecipe(int profession, int recipe)
{
    if (profession < 0 || recipe < 0)
    {
        TVZ::PrintError("UnlockCraft: no recipe %d of profession %d", recipe, profession);
        return;
    }
    m_Unlocked.insert({profession, recipe});
}
