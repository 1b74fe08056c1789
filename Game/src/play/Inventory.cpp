/*
 * Keeps a list of named counts and passes each change on to the current scene. A change goes to
 * the records first, so that the views refreshed afterwards read the new count; the inventory bar
 * hears of it last. Without a scene only the records change.
 */
#include "play/Inventory.h"

#include "level/DataLimits.h"
#include "play/GameInventoryManager.h"
#include "play/GameTasks.h"
#include "play/SceneDuskhollow.h"

#include <algorithm>

namespace
{
void RefreshStockViews()
{
    if (CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent())
        scene->OnStockChanged();
}

CGameInventoryManager* Bar()
{
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    return scene ? scene->GetInventoryManager() : nullptr;
}

CGameTasks* Tasks()
{
    const CSceneDuskhollow* scene = CSceneDuskhollow::GetCurrent();
    return scene ? scene->GetTasks() : nullptr;
}
} // namespace

void CInventory::AddItem(const std::string& name, int count)
{
    const auto found = std::find_if(m_Items.begin(), m_Items.end(), [&name](const SItem& item) { return item.name == name; });
    if (found != m_Items.end())
        found->count = SaturatedAdd(found->count, count);
    else
        m_Items.push_back(SItem{name, count});
    // The task advances by the amount that arrived, not by the total held: 2 of "rope" add 2 to
    // "task_rope".
    if (CGameTasks* tasks = Tasks())
        tasks->CompleteCustom("task_" + name, count);
    RefreshStockViews();
    if (CGameInventoryManager* bar = Bar())
        bar->AddItem(name, count);
}

void CInventory::GetItem(const std::string& name, int count)
{
    const auto found = std::find_if(m_Items.begin(), m_Items.end(), [&name](const SItem& item) { return item.name == name; });
    if (found != m_Items.end())
    {
        // The count is widened before its sign is turned, since the lowest int has no positive
        // counterpart. Taking 5 of 3 gives -2, so the record goes and no debt remains.
        found->count = SaturatedAdd(found->count, -static_cast<long long>(count));
        if (found->count <= 0)
            m_Items.erase(found);
    }
    RefreshStockViews();
    if (CGameInventoryManager* bar = Bar())
        bar->TakeItem(name, count);
}

int CInventory::GetItemCount(const std::string& name) const
{
    const auto found = std::find_if(m_Items.begin(), m_Items.end(), [&name](const SItem& item) { return item.name == name; });
    return found == m_Items.end() ? 0 : found->count;
}
