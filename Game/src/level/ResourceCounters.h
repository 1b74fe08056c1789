#pragma once

#include <string>

// The resource indices of the level's counters.
enum EResourceType
{
    E_RESOURCE_FOOD = 0,
    E_RESOURCE_WOOD = 1,
    E_RESOURCE_STONE = 2,
    E_RESOURCE_IRON = 3,
    E_RESOURCE_GOLD = 4
};

// The level's five resource counters (food, wood, stone, iron and gold) as path objects and
// orders give and take them. The level play's counters implement it.
class IResourceCounters
{
public:
    static constexpr int COUNT = 5;

    virtual ~IResourceCounters() = default;

    // Raises a counter.
    virtual void Add(int index, int amount) = 0;
    // Lowers a counter (it may go negative; callers check first).
    virtual void Spend(int index, int amount) = 0;
    // The counter of an index; 0 for an index outside 0 to 4.
    virtual int Get(int index) const = 0;
    // The index of a resource name ("food" ... "gold"), or -1.
    virtual int FindIndex(const std::string& name) const = 0;

    // The name of an index, or "" outside 0 to 4.
    static const char* GetName(int index);
};
