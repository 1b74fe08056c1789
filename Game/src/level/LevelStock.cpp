/*
 * Sends each id to the resource counters first and, when FindIndex gives a negative index, to the
 * items under the name without its prefix. The three methods share this order, so an id is read,
 * raised and lowered in the same place.
 */
#include "level/LevelStock.h"

#include "level/ItemStock.h"
#include "level/ResourceCounters.h"

int CLevelStock::GetHeld(const std::string& id) const
{
    const int index = m_Counters.FindIndex(id);
    if (index >= 0)
        return m_Counters.Get(index);
    if (const std::string item = ParseInventoryItemId(id); !item.empty())
        return m_Items.GetItemCount(item);
    return 0;
}

int CLevelStock::Give(const std::string& id, int count)
{
    const int index = m_Counters.FindIndex(id);
    if (index >= 0)
        m_Counters.Add(index, count);
    else if (const std::string item = ParseInventoryItemId(id); !item.empty())
        m_Items.AddItem(item, count);
    return index;
}

void CLevelStock::Take(const std::string& id, int count)
{
    const int index = m_Counters.FindIndex(id);
    if (index >= 0)
        m_Counters.Spend(index, count);
    else if (const std::string item = ParseInventoryItemId(id); !item.empty())
        m_Items.GetItem(item, count);
}
