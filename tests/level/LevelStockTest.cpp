// The level's stock by need and give ids: a resource name reaches the counters, "inventory:<item>"
// the items, anything else neither.
#include "level/ItemStock.h"
#include "level/LevelStock.h"
#include "level/ResourceCounters.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace
{
// Counters in a plain array, all starting at 0. at() checks the index, so a failed lookup passed
// on as -1, which the cast turns into a huge number, throws and fails the test instead of writing
// outside the array.
class FakeCounters : public IResourceCounters
{
public:
    void Add(int index, int amount) override { counters.at(static_cast<size_t>(index)) += amount; }
    void Spend(int index, int amount) override { counters.at(static_cast<size_t>(index)) -= amount; }
    int Get(int index) const override { return counters.at(static_cast<size_t>(index)); }
    int FindIndex(const std::string& name) const override
    {
        for (int i = 0; i < COUNT; ++i)
        {
            if (name == GetName(i))
                return i;
        }
        return -1;
    }
    std::array<int, COUNT> counters{};
};

// Items in a map by bare name, without the "inventory:" prefix. GetItem takes items away and sets
// no floor; GetItemCount searches with find, so asking for an unknown item answers 0 and adds no
// entry.
class FakeItems : public IItemStock
{
public:
    void AddItem(const std::string& name, int count) override { items[name] += count; }
    void GetItem(const std::string& name, int count) override { items[name] -= count; }
    int GetItemCount(const std::string& name) const override
    {
        const auto found = items.find(name);
        return found == items.end() ? 0 : found->second;
    }
    std::map<std::string, int> items;
};
} // namespace

TEST(LevelStock, IdsReachTheCountersOrTheItems)
{
    FakeCounters counters;
    FakeItems items;
    CLevelStock stock(counters, items);
    EXPECT_EQ(stock.Give("stone", 7), E_RESOURCE_STONE);
    EXPECT_EQ(stock.Give("inventory:rope", 2), -1);
    EXPECT_EQ(stock.Give("rope", 5), -1); // neither a resource nor an item id
    EXPECT_EQ(counters.counters[E_RESOURCE_STONE], 7);
    // Comparing the whole map also shows that the plain "rope" was dropped: had it been added, the
    // count would be 7.
    EXPECT_EQ(items.items, (std::map<std::string, int>{{"rope", 2}}));
    const struct
    {
        const char* id;
        int held;
    } cases[] = {{"stone", 7}, {"food", 0}, {"inventory:rope", 2}, {"inventory:key", 0}, {"rope", 0}, {"", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(stock.GetHeld(c.id), c.held) << c.id;
    stock.Take("stone", 9); // callers check first: a counter may go below 0
    stock.Take("inventory:rope", 2);
    // "gold_bar" only begins with a resource name; names must match in full, so gold stays at 0.
    stock.Take("gold_bar", 1);
    EXPECT_EQ(counters.counters[E_RESOURCE_STONE], -2);
    EXPECT_EQ(stock.GetHeld("inventory:rope"), 0);
    EXPECT_EQ(counters.counters[E_RESOURCE_GOLD], 0);
}
