#include "play/GameInventoryManager.h"

#include "core/Console.h"
#include "level/DataLimits.h"

void CGameInventoryManager::Init()
{
    m_Shown.clear();
}

void CGameInventoryManager::AddItem(const std::string& id, int amount)
{
    int& shown = m_Shown[id];
    shown = SaturatedAdd(shown, amount);
}

void CGameInventoryManager::TakeItem(const std::string& id, int amount)
{
    const auto found = m_Shown.find(id);
    if (found == m_Shown.end())
    {
        TVZ::PrintError("Error - no item with id: %s in invetory. Cannot remove it!", id.c_str());
        return;
    }
    found->second = SaturatedAdd(found->second, -static_cast<long long>(amount));
    if (found->second <= 0)
        m_Shown.erase(found);
}

int CGameInventoryManager::GetShownCount(const std::string& id) const
{
    const auto found = m_Shown.find(id);
    return found == m_Shown.end() ? 0 : found->second;
}
