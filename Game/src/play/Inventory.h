#pragma once

#include <string>
#include <vector>

// The text after the "inventory:" prefix of a give or need id, or "" when the id does not start
// with it (a resource name, or an id that names nothing).
std::string ParseInventoryItemId(const std::string& id);

// The level's items, in the order of their first arrival. Every change refreshes the field's
// ready marks and the recipes and tells the inventory bar; an arrival advances the item task
// "task_<name>".
class CInventory
{
public:
    struct SItem
    {
        std::string name;
        int count = 0;
    };

    // Adds count of the item (a new record when absent).
    void AddItem(const std::string& name, int count);
    // Takes count of the item; the record goes when its count reaches 0 or less. An absent item
    // changes no record (the bar still hears of it). The item tasks stay.
    void GetItem(const std::string& name, int count);
    // The count held; 0 when absent.
    int GetItemCount(const std::string& name) const;

    const std::vector<SItem>& GetItems() const { return m_Items; }
    // Every item gone (a new level).
    void Clear() { m_Items.clear(); }

private:
    std::vector<SItem> m_Items;
};
