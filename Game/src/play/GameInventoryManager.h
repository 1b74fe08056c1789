#pragma once

#include <map>
#include <string>

// The inventory bar of the HUD: it mirrors the level's inventory, one slot per item held, in the
// order the items arrived. Made anew for each level; the inventory tells it every change. The
// slots' widgets and animations come with the bar's layout; this form keeps the counts shown.
class CGameInventoryManager
{
public:
    virtual ~CGameInventoryManager() = default;

    // Binds the bar to the level (called by the level's loading).
    void Init();
    // An item arrived (or more of it).
    void AddItem(const std::string& id, int amount);
    // Some of an item went; a slot whose count reaches 0 leaves. An item that no slot holds is
    // reported and changes nothing.
    void TakeItem(const std::string& id, int amount);

    // The count shown for an item; 0 when no slot holds it.
    int GetShownCount(const std::string& id) const;

private:
    std::map<std::string, int> m_Shown;
};
