// The inventory bar: slots sliding in and out, its counters and their limits, takes of items it
// does not show, and a bar too small for the items held.
#include "CraftFixture.h"

#include "play/GameInventoryManager.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

namespace
{
class InventoryBarTest : public CraftFixture
{
protected:
    CGameInventoryManager& Bar(CSceneDuskhollow& scene) { return *scene.GetInventoryManager(); }
    static const CGameInventoryManager::SInventoryItem& Slot(CGameInventoryManager& bar, int i)
    {
        return bar.GetSlots()[static_cast<size_t>(i)];
    }
    static float X(CGameInventoryManager& bar, int i) { return Slot(bar, i).slot.Get()->GetPosition().x; }
};
} // namespace

TEST_F(InventoryBarTest, NewItemsSlideInAtTheEndOfTheRowAndCountUp)
{
    CSceneDuskhollow& scene = Playing(Recipes());
    CGameInventoryManager& bar = Bar(scene);
    ASSERT_EQ(bar.GetSlots().size(), 5u);
    const float base = bar.GetBasePosition().x, spacing = bar.GetSpacing().x;
    EXPECT_GT(spacing, 0.0f);
    for (const auto& slot : bar.GetSlots())
        EXPECT_FALSE(slot.slot.Get()->IsVisible());
    world.sounds.clear();
    scene.GetInventory().AddItem("rope", 2);
    ASSERT_FALSE(world.sounds.empty());
    EXPECT_EQ(world.sounds.back(), "game_inventory_new");
    const TVZ::tarvel::ui::CBaseWidget* first = Slot(bar, 0).slot.Get();
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(first->GetColor().GetA(), 0u);
    EXPECT_GT(first->GetPosition().x, base); // one slot width to the right of its place
    EXPECT_EQ(Slot(bar, 0).icon.Get()->GetTextureName(), "images/hud/tools/rope.png");
    world.Frames(0.5f);
    EXPECT_FLOAT_EQ(first->GetPosition().x, base);
    EXPECT_EQ(first->GetColor().GetA(), 255u);
    scene.GetInventory().AddItem("key", 1);
    world.Frames(0.5f);
    EXPECT_FLOAT_EQ(X(bar, 1), base + spacing);
    world.sounds.clear();
    scene.GetInventory().AddItem("rope", 3);
    ASSERT_FALSE(world.sounds.empty());
    EXPECT_EQ(world.sounds.back(), "game_inventory_increase");
    EXPECT_EQ(bar.GetShownCount("rope"), 5);
    EXPECT_EQ(Slot(bar, 0).counter.Get()->GetText(), L"5");
}

TEST_F(InventoryBarTest, FromNineHundredNinetyNineOnTheIconStandsForTheCount)
{
    CSceneDuskhollow& scene = Playing(Recipes());
    CGameInventoryManager& bar = Bar(scene);
    scene.GetInventory().AddItem("rope", 998);
    scene.GetInventory().AddItem("rope", 1);
    EXPECT_FALSE(Slot(bar, 0).counter.Get()->IsVisible());
    EXPECT_EQ(Slot(bar, 0).icon.Get()->GetTextureName(), CGameInventoryManager::INFINITE_ICON);
    EXPECT_EQ(bar.GetShownCount("rope"), 999);
    // Below it again, the item's own icon and number come back.
    scene.GetInventory().GetItem("rope", 2);
    EXPECT_TRUE(Slot(bar, 0).counter.Get()->IsVisible());
    EXPECT_EQ(Slot(bar, 0).icon.Get()->GetTextureName(), "images/hud/tools/rope.png");
    // A brand-new item of 1000 still shows its number.
    scene.GetInventory().AddItem("key", 1000);
    EXPECT_TRUE(Slot(bar, 1).counter.Get()->IsVisible());
    EXPECT_EQ(Slot(bar, 1).counter.Get()->GetText(), L"1000");
}

TEST_F(InventoryBarTest, AnItemThatRunsOutLeavesAndTheSlotsBehindCloseTheGap)
{
    CSceneDuskhollow& scene = Playing(Recipes());
    CGameInventoryManager& bar = Bar(scene);
    for (const char* item : {"rope", "key", "vine_seed"})
        scene.GetInventory().AddItem(item, 2);
    world.Frames(0.5f);
    const float base = bar.GetBasePosition().x, spacing = bar.GetSpacing().x;
    scene.GetInventory().GetItem("key", 2);
    EXPECT_TRUE(Slot(bar, 1).leaving);
    EXPECT_FALSE(Slot(bar, 1).free);
    EXPECT_EQ(bar.GetShownCount("key"), 0);
    world.Frames(0.5f);
    EXPECT_TRUE(Slot(bar, 1).free);
    EXPECT_FALSE(Slot(bar, 1).leaving);
    EXPECT_FLOAT_EQ(X(bar, 2), base + spacing);
    EXPECT_EQ(Slot(bar, 1).slot.Get()->GetColor().GetA(), 0u);
    // The key comes back while another one leaves: it takes a free slot, and a take lowers the
    // live slot, not the leaving one.
    scene.GetInventory().GetItem("rope", 2);
    scene.GetInventory().AddItem("rope", 3);
    EXPECT_EQ(bar.GetShownCount("rope"), 3);
    scene.GetInventory().GetItem("rope", 1);
    EXPECT_EQ(bar.GetShownCount("rope"), 2);
    // Once the old slot is free the row is laid out in the slots' order.
    world.Frames(1.0f);
    EXPECT_EQ(bar.GetShownCount("rope"), 2);
    EXPECT_FLOAT_EQ(X(bar, 1), base);
    EXPECT_FLOAT_EQ(X(bar, 2), base + spacing);
}

TEST_F(InventoryBarTest, TakesOfUnshownItemsAndItemsBeyondTheSlotsAreReported)
{
    CSceneDuskhollow& scene = Playing(Recipes());
    CGameInventoryManager& bar = Bar(scene);
    bar.TakeItem("saw", 1);
    EXPECT_TRUE(console.Contains("ERROR: Error - no item with id: saw in invetory. Cannot remove it!"));
    console.Clear();
    for (const char* item : {"rope", "key", "vine_seed", "plank", "healing_potion"})
        scene.GetInventory().AddItem(item, 1);
    EXPECT_FALSE(console.HasErrors());
    scene.GetInventory().AddItem("swift_potion", 1);
    EXPECT_TRUE(Mentions("The inventory bar is full: the item \"swift_potion\" is held but not shown"));
    EXPECT_EQ(scene.GetInventory().GetItemCount("swift_potion"), 1);
    EXPECT_EQ(bar.GetShownCount("swift_potion"), 0);
    // A craft table without slots: the bar shows nothing and says so.
    UseTable(Recipes(), "xml/config/craft.xml", 0);
    CSceneDuskhollow& bare = Open(3);
    console.Clear();
    bare.GetInventory().AddItem("rope", 1);
    EXPECT_TRUE(Mentions("The inventory bar has no slots"));
    EXPECT_EQ(bare.GetInventory().GetItemCount("rope"), 1);
}
