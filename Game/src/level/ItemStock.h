#pragma once

#include <string>

// The text after the "inventory:" prefix of a give or need id, or "" when the id does not start
// with it (a resource name, or an id that names nothing).
std::string ParseInventoryItemId(const std::string& id);

// The level's items as path objects and orders give and take them. The level play's inventory
// implements it.
class IItemStock
{
public:
    virtual ~IItemStock() = default;

    // Adds count of the item.
    virtual void AddItem(const std::string& name, int count) = 0;
    // Takes count of the item.
    virtual void GetItem(const std::string& name, int count) = 0;
    // The count held; 0 when absent.
    virtual int GetItemCount(const std::string& name) const = 0;
};
