#pragma once

#include <string>

class IItemStock;
class IResourceCounters;

// The level's stock as path objects and orders deal with it, by the ids of needs and gives: an
// id names a resource counter ("food" ... "gold") or an item ("inventory:<item>"); an id that
// names neither is held 0 times and changes nothing.
class CLevelStock
{
public:
    CLevelStock(IResourceCounters& counters, IItemStock& items) : m_Counters(counters), m_Items(items) {}

    // How many of an id the level holds.
    int GetHeld(const std::string& id) const;
    // Adds count of an id; the resource index it raised, or -1 (an item, or an id of nothing).
    int Give(const std::string& id, int count);
    // Takes count of an id (a counter may go negative; callers check first).
    void Take(const std::string& id, int count);

private:
    IResourceCounters& m_Counters;
    IItemStock& m_Items;
};
