// The craft window: its tabs and rows, the counters' colours, crafts of items and resources,
// the flight of a crafted item to its place and the places closing their gaps.
#include "../CraftFixture.h"

#include "play/windows/CraftWindow.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"

namespace
{
class CraftWindowTest : public CraftFixture
{
protected:
    CCraftWindow& Shown(CSceneDuskhollow& scene)
    {
        scene.ShowCraftWindow();
        world.Frames(0.5f);
        return *scene.GetCraftWindow();
    }
    static std::string IconOf(CCraftWindow& window, int row, int place)
    {
        TVZ::tarvel::ui::CBaseWidget* holder = window.GetIngredientIcon(row, place);
        if (!holder || holder->GetChildren().empty())
            return "";
        auto* icon = dynamic_cast<TVZ::tarvel::ui::CImageWidget*>(holder->GetChildren().back());
        return icon ? icon->GetTextureName() : "";
    }
    static std::vector<std::string> PlaceIds(CCraftWindow& window)
    {
        std::vector<std::string> ids;
        for (const CCraftWindow::SInventoryItem& place : window.GetPlaces())
            ids.push_back(place.id);
        return ids;
    }
};
const TVZ::Color GREEN(255, 0, 255, 0);
const TVZ::Color RED(255, 255, 0, 0);
} // namespace

TEST_F(CraftWindowTest, TheFirstShowSelectsTheFirstProfessionWithEveryRecipeAndColouredCounts)
{
    CSceneDuskhollow& scene = Playing(Recipes());
    scene.GetResources().Add(E_RESOURCE_FOOD, 5);
    CCraftWindow& window = Shown(scene);
    EXPECT_EQ(window.GetCurrentProfession(), 0);
    EXPECT_EQ(IconOf(window, 0, 0), "images/hud/tools/food_big.png");
    EXPECT_EQ(window.GetIngredientCount(0, 0)->GetText(), L"5");
    EXPECT_EQ(window.GetIngredientCount(0, 0)->GetColor(), GREEN);
    EXPECT_FALSE(window.GetCraftButton(0)->IsDisabled());
    EXPECT_EQ(window.GetIngredientCount(1, 1)->GetColor(), RED); // no gold
    EXPECT_TRUE(window.GetCraftButton(1)->IsDisabled());
    // The carpenter: his stone recipe is above the level and still offered; the second
    // ingredient place of his one-ingredient plank recipe is cleared.
    window.ShowProfession(1);
    EXPECT_EQ(IconOf(window, 0, 0), "images/hud/tools/wood_big.png");
    EXPECT_EQ(IconOf(window, 0, 1), "");
    EXPECT_EQ(window.GetIngredientCount(0, 1)->GetText(), L"");
    EXPECT_EQ(IconOf(window, 1, 0), "images/hud/tools/plank_big.png");
    EXPECT_TRUE(window.GetCraftButton(1)->IsDisabled());
    EXPECT_FALSE(window.GetCraftButton(0)->IsDisabled()); // 4 wood
    // Shown again: the profession it showed last.
    window.Hide();
    world.Frames(0.5f);
    EXPECT_EQ(Shown(scene).GetCurrentProfession(), 1);
}

TEST_F(CraftWindowTest, ACraftedItemFliesToItsPlaceAfterTheHookAndAResourceNeedsNoPlace)
{
    CSceneDuskhollow& scene = Playing({"0 1 healing_potion 1 1 food:5", "0 2 stone 3 1 food:1",
                                       "1 1 plank 2 1 wood:3", "1 2 stone 4 1 plank:1"});
    Run("g_Array['healing_potion'] = function() g_Seen = g_Inventory:GetItemCount('healing_potion') end "
        "g_Array['stone'] = function() g_Stone = 1 end");
    scene.GetResources().Add(E_RESOURCE_FOOD, 6);
    scene.GetInventory().AddItem("rope", 1);
    CCraftWindow& window = Shown(scene);
    EXPECT_EQ(PlaceIds(window), (std::vector<std::string>{"rope", "", "", "", ""}));
    window.Craft(0);
    EXPECT_EQ(scene.GetResources().Get(E_RESOURCE_FOOD), 1);
    EXPECT_EQ(scene.GetInventory().GetItemCount("healing_potion"), 1);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Seen"), "1"); // here the hook runs after the result arrived
    EXPECT_EQ(PlaceIds(window), (std::vector<std::string>{"rope", "healing_potion", "", "", ""}));
    TVZ::tarvel::ui::CImageWidget* image = window.GetPlaces()[1].image.Get();
    EXPECT_FALSE(image->IsVisible()); // the icon is on its way
    world.Frames(0.6f);
    EXPECT_TRUE(image->IsVisible());
    EXPECT_EQ(image->GetTextureName(), "images/hud/tools/healing_potion_big.png");
    // A resource result: the counter grows, no hook, nothing flies.
    window.Craft(1);
    EXPECT_EQ(scene.GetResources().Get(E_RESOURCE_STONE), 3);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Stone"), "");
    EXPECT_EQ(PlaceIds(window), (std::vector<std::string>{"rope", "healing_potion", "", "", ""}));
    EXPECT_TRUE(window.GetCraftButton(0)->IsDisabled());
    // Not enough any more: the craft takes nothing.
    window.Craft(0);
    EXPECT_EQ(scene.GetResources().Get(E_RESOURCE_FOOD), 0);
    EXPECT_EQ(scene.GetInventory().GetItemCount("healing_potion"), 1);
}

TEST_F(CraftWindowTest, AnItemUsedUpClosesTheGapInThePlaces)
{
    CSceneDuskhollow& scene = Playing({"0 1 plank 1 1 rope:1", "1 1 stone 1 1 wood:1"});
    for (const char* item : {"key", "rope", "vine_seed"})
        scene.GetInventory().AddItem(item, 1);
    CCraftWindow& window = Shown(scene);
    EXPECT_EQ(PlaceIds(window), (std::vector<std::string>{"key", "rope", "vine_seed", "", ""}));
    window.Craft(0);
    // The seed moves forward with a fade, the plank flies to the place after it.
    EXPECT_EQ(PlaceIds(window), (std::vector<std::string>{"key", "vine_seed", "plank", "", ""}));
    world.Frames(0.1f);
    EXPECT_LT(window.GetPlaces()[2].image.Get()->GetColor().GetA(), 255u);
    world.Frames(0.6f);
    EXPECT_EQ(window.GetPlaces()[1].image.Get()->GetTextureName(), "images/hud/tools/vine_seed_big.png");
    EXPECT_EQ(window.GetPlaces()[1].image.Get()->GetColor().GetA(), 255u);
    EXPECT_EQ(window.GetPlaces()[2].image.Get()->GetTextureName(), "images/hud/tools/plank_big.png");
    EXPECT_EQ(window.GetPlaces()[2].image.Get()->GetColor().GetA(), 255u);
    // A full strip: the inventory still gains the result, without a flight.
    for (const char* item : {"healing_potion", "swift_potion", "lucky_potion"})
        scene.GetInventory().AddItem(item, 1);
    scene.GetInventory().AddItem("rope", 1);
    window.Hide();
    world.Frames(0.5f);
    Shown(scene);
    EXPECT_EQ(PlaceIds(window), (std::vector<std::string>{"key", "vine_seed", "plank", "healing_potion", "swift_potion"}));
    window.ShowProfession(1);
    window.Craft(0);
    EXPECT_EQ(scene.GetResources().Get(E_RESOURCE_STONE), 1);
    window.ShowProfession(0);
    const size_t before = scene.GetInventory().GetItems().size();
    window.Craft(0); // the rope goes, a plank more: its place holds it already
    EXPECT_EQ(scene.GetInventory().GetItemCount("plank"), 2);
    EXPECT_EQ(scene.GetInventory().GetItems().size(), before - 1);
}
