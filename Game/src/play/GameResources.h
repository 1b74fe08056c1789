#pragma once

#include <array>
#include <map>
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

// The level's five resource counters: food, wood, stone, iron and gold. Path objects give and
// take them; every change refreshes the field's ready marks.
class CGameResources
{
public:
    static constexpr int COUNT = 5;

    // Fills the name map.
    CGameResources();

    // The start values, replacing what the counters held.
    void Init(int food, int wood, int stone, int iron, int gold);
    // Raises a counter, refreshes the field's ready marks and runs the script hook
    // "<name>_collected" with the new total.
    void Add(int index, int amount);
    // Lowers a counter (it may go negative) and refreshes the field's ready marks.
    void Spend(int index, int amount);

    // The counter of an index; 0 for an index outside 0 to 4.
    int Get(int index) const;
    // The index of a resource name ("food" ... "gold"), or -1.
    int FindIndex(const std::string& name) const;
    // The name of an index, or "" outside 0 to 4.
    static const char* GetName(int index);
    const std::map<std::string, int>& GetNameMap() const { return m_Names; }

private:
    static bool IsIndex(int index) { return index >= 0 && index < COUNT; }

    std::map<std::string, int> m_Names;
    std::array<int, COUNT> m_Counters{};
};
