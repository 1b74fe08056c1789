#pragma once

#include "level/ItemStock.h"

#include <memory>
#include <string>
#include <vector>

// The level's items, in the order of their first arrival. Every change refreshes the field's
// ready marks and the recipes and tells the inventory bar; an arrival advances the item task
// "task_<name>".
class CInventory : public IItemStock
{
public:
    struct SItem
    {
        std::string name;
        int count = 0;
    };

    CInventory() = default;
    // A copy is an inventory of its own, with a life of its own.
    CInventory(const CInventory& other) : m_Items(other.m_Items) {}
    CInventory& operator=(const CInventory& other)
    {
        m_Items = other.m_Items;
        return *this;
    }

    // Expires with the inventory: a script that kept a finished level's inventory is refused.
    std::weak_ptr<const void> GetLifeToken() const { return m_Life; }

    // Adds count of the item (a new record when absent).
    void AddItem(const std::string& name, int count) override;
    // Takes count of the item; the record goes when its count reaches 0 or less. An absent item
    // changes no record (the bar still hears of it). The item tasks stay.
    void GetItem(const std::string& name, int count) override;
    // The count held; 0 when absent.
    int GetItemCount(const std::string& name) const override;

    const std::vector<SItem>& GetItems() const { return m_Items; }
    // Every item gone (a new level).
    void Clear() { m_Items.clear(); }

private:
    std::vector<SItem> m_Items;
    std::shared_ptr<const int> m_Life = std::make_shared<const int>(0);
};
