// Crafting through the HUD panel: the professions a level offers, the recipes' ready state and
// hooks, the craft itself, the potions, the panel's opening and closing, and bad craft tables.
#include "CraftFixture.h"

#include "particles/EmmiterWidget.h"
#include "ui/ButtonWidget.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"
#include "ui/WidgetServices.h"

using TVZ::tarvel::ui::CButtonWidget;

namespace
{
class CraftingTest : public CraftFixture
{
};
} // namespace

TEST_F(CraftingTest, ALevelOffersTheProfessionsWithARecipeAtItsLevelOrUnlocked)
{
    const struct
    {
        std::vector<std::string> recipes;
        bool first, second;
    } cases[] = {
        {Recipes(), true, true},
        // Every recipe of profession 1 above level 3: no button.
        {{"0 1 healing_potion 1 3 food:5", "1 1 plank 2 4 wood:3", "1 2 stone 4 5 plank:1"}, true, false},
        {{"0 1 healing_potion 1 4 food:5", "1 1 plank 2 2 wood:3"}, false, true},
    };
    for (const auto& c : cases)
    {
        CSceneDuskhollow& scene = Playing(c.recipes);
        EXPECT_EQ(ProfessionButton(scene, 0)->IsVisible(), c.first);
        EXPECT_EQ(ProfessionButton(scene, 1)->IsVisible(), c.second);
        // The craft window's button shows while any profession does.
        EXPECT_TRUE(scene.GetLayout().FindPart(CSceneDuskhollow::TAG_CRAFT_BUTTON)->IsVisible());
    }
    // A script unlocks a recipe above the level: its profession shows with a short sparkle.
    CSceneDuskhollow& scene = Playing({"0 1 healing_potion 1 4 food:5", "1 1 plank 2 4 wood:3"});
    EXPECT_FALSE(ProfessionButton(scene, 1)->IsVisible());
    EXPECT_FALSE(scene.GetLayout().FindPart(CSceneDuskhollow::TAG_CRAFT_BUTTON)->IsVisible());
    EXPECT_FALSE(Crafting().IsOffered(1, 0));
    Run("g_GameHelper:UnlockCraft(1, 0)");
    EXPECT_TRUE(ProfessionButton(scene, 1)->IsVisible());
    EXPECT_TRUE(scene.GetLayout().FindPart(CSceneDuskhollow::TAG_CRAFT_BUTTON)->IsVisible());
    auto* sparkle = dynamic_cast<TVZ::tarvel::particles::CEmmiterWidget*>(ProfessionButton(scene, 1)->GetChildByTag(0, false));
    ASSERT_NE(sparkle, nullptr);
    EXPECT_FALSE(sparkle->IsStopped());
    EXPECT_FLOAT_EQ(sparkle->GetPlayTime(), CGameCraftManager::UNLOCK_SPARKLE_TIME);
    EXPECT_TRUE(Crafting().IsOffered(1, 0));
    EXPECT_FALSE(Crafting().IsOffered(0, 0));
    EXPECT_FALSE(console.HasErrors());
    // Out of range from a script: an error line each, nothing unlocked.
    Run("g_GameHelper:UnlockCraft(2, 0) g_GameHelper:UnlockCraft(0, 2) g_GameHelper:UnlockCraft(0, -1)");
    EXPECT_EQ(console.ErrorCount(), 3);
    EXPECT_FALSE(Crafting().IsRecipeUnlocked(2, 0));
    EXPECT_FALSE(Crafting().IsRecipeUnlocked(0, 2));
    // The next level forgets what was unlocked.
    Playing({"0 1 healing_potion 1 4 food:5", "1 1 plank 2 4 wood:3"});
    EXPECT_FALSE(Crafting().IsOffered(1, 0));
}

TEST_F(CraftingTest, TheReadyHookRunsFromTheSecondLookThatFindsTheRecipeReady)
{
    CSceneDuskhollow& scene = Playing(Recipes());
    Run("g_Ready = 0 g_Array['healing_potion_ready'] = function() g_Ready = g_Ready + 1 end");
    scene.GetResources().Add(E_RESOURCE_FOOD, 4);
    EXPECT_FALSE(Crafting().IsReady(0, 0));
    scene.GetResources().Add(E_RESOURCE_FOOD, 1); // 5: ready, the first look
    EXPECT_TRUE(Crafting().IsReady(0, 0));
    EXPECT_EQ(GameWorld::LuaGlobal("g_Ready"), "0");
    scene.GetResources().Add(E_RESOURCE_WOOD, 1); // still ready: the hook
    EXPECT_EQ(GameWorld::LuaGlobal("g_Ready"), "1");
    scene.GetResources().Spend(E_RESOURCE_FOOD, 1); // no longer ready
    scene.GetResources().Add(E_RESOURCE_FOOD, 1);   // ready again: a first look once more
    EXPECT_EQ(GameWorld::LuaGlobal("g_Ready"), "1");
    // A recipe whose ingredient has no id is never ready (and the table says so).
    UseTable({"0 1 healing_potion 1 1 food:1 :1"});
    CSceneDuskhollow& next = Open(3);
    EXPECT_TRUE(Mentions("ingredient 2 has no id"));
    next.GetResources().Add(E_RESOURCE_FOOD, 10);
    EXPECT_FALSE(Crafting().IsReady(0, 0));
    EXPECT_TRUE(Crafting().IsOffered(0, 0));
}

TEST_F(CraftingTest, ThePanelShowsTheOpenProfessionsRowsWithColouredCounters)
{
    CSceneDuskhollow& scene = Playing(Recipes());
    scene.GetResources().Add(E_RESOURCE_FOOD, 5);
    Crafting().ShowPanel(ProfessionButton(scene, 0), TVZ::tarvel::ui::ButtonEvent_Clicked);
    world.Frames(1.0f);
    EXPECT_TRUE(Crafting().IsPanelOpen());
    EXPECT_EQ(Crafting().GetOpenProfession(), 0);
    auto text = [](CButtonWidget* row, int tag) {
        auto* widget = dynamic_cast<TVZ::tarvel::ui::CTextWidget*>(row->GetChildByTag(tag, true));
        return widget ? widget->GetText() : L"?";
    };
    auto counter = [](CButtonWidget* row, int k) {
        auto* image = row->GetChildByTag(k, false);
        return image ? dynamic_cast<TVZ::tarvel::ui::CTextWidget*>(image->GetChildByTag(CGameCraftManager::TAG_INGREDIENT_COUNTER, false))
                     : nullptr;
    };
    EXPECT_EQ(text(Row(0), CGameCraftManager::TAG_ROW_NAME), TVZ::tarvel::ui::CWidgetServices::GetText("locale_healing_potion"));
    EXPECT_FALSE(Row(0)->IsDisabled());
    EXPECT_TRUE(Row(1)->IsDisabled());
    ASSERT_NE(counter(Row(0), 1), nullptr);
    EXPECT_EQ(counter(Row(0), 1)->GetText(), L"5");
    TVZ::Color enough, notEnough;
    TVZ::ParseColor(enough, "#FF70D060");
    TVZ::ParseColor(notEnough, "#FFFF6A5C");
    EXPECT_EQ(counter(Row(0), 1)->GetColor(), enough);
    EXPECT_EQ(counter(Row(1), 2)->GetColor(), notEnough); // no gold
    auto* result = dynamic_cast<TVZ::tarvel::ui::CImageWidget*>(Row(0)->GetChildByTag(CGameCraftManager::TAG_ROW_RESULT, false));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetTextureName(), "images/hud/tools/healing_potion_big.png");

    // A change of the stock while the panel is open looks at every profession, and the rows
    // still show the open one: the carpenter's plank (ready with the 4 wood) is not on them.
    scene.GetResources().Add(E_RESOURCE_GOLD, 1);
    EXPECT_TRUE(Crafting().IsReady(1, 0));
    EXPECT_EQ(text(Row(0), CGameCraftManager::TAG_ROW_NAME), TVZ::tarvel::ui::CWidgetServices::GetText("locale_healing_potion"));
    // The second profession's one-ingredient recipe hides the second ingredient place.
    Crafting().ShowPanel(ProfessionButton(scene, 1), TVZ::tarvel::ui::ButtonEvent_Clicked);
    world.Frames(1.0f);
    EXPECT_EQ(Crafting().GetOpenProfession(), 1);
    EXPECT_EQ(text(Row(0), CGameCraftManager::TAG_ROW_NAME), TVZ::tarvel::ui::CWidgetServices::GetText("locale_plank"));
    EXPECT_TRUE(Row(0)->GetChildByTag(1, false)->IsVisible());
    EXPECT_FALSE(Row(0)->GetChildByTag(2, false)->IsVisible());
    // Its second recipe is above the level: the row is away.
    EXPECT_FALSE(Row(1)->IsVisible());
}

TEST_F(CraftingTest, ACraftSpendsTheNeedsRunsTheHookAndThenAddsTheResult)
{
    CSceneDuskhollow& scene = Playing({"0 1 healing_potion 1 1 food:5", "0 2 swift_potion 2 1 healing_potion:1 gold:2",
                                       "1 1 plank 2 1 wood:3", "1 2 stone 4 1 plank:1"});
    Run("g_Array['swift_potion'] = function() g_Seen = g_Inventory:GetItemCount('swift_potion') end "
        "g_Array['stone'] = function() g_Stone = 1 end");
    scene.GetResources().Add(E_RESOURCE_GOLD, 3);
    scene.GetInventory().AddItem("healing_potion", 1);
    Crafting().ShowPanel(ProfessionButton(scene, 0), TVZ::tarvel::ui::ButtonEvent_Clicked);
    world.Frames(1.0f);
    world.sounds.clear();
    Crafting().Craft(Row(1), TVZ::tarvel::ui::ButtonEvent_Clicked);
    EXPECT_EQ(scene.GetResources().Get(E_RESOURCE_GOLD), 1);
    EXPECT_EQ(scene.GetInventory().GetItemCount("healing_potion"), 0);
    EXPECT_EQ(scene.GetInventory().GetItemCount("swift_potion"), 2);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Seen"), "0"); // the hook ran before the result arrived
    ASSERT_FALSE(world.sounds.empty());
    EXPECT_EQ(world.sounds.back(), "game_craft_create");
    // Not ready any more: a second click spends nothing.
    Crafting().Craft(Row(1), TVZ::tarvel::ui::ButtonEvent_Clicked);
    EXPECT_EQ(scene.GetResources().Get(E_RESOURCE_GOLD), 1);
    EXPECT_EQ(scene.GetInventory().GetItemCount("swift_potion"), 2);
    // A result that names a resource raises its counter, and its hook runs too.
    Crafting().ShowPanel(ProfessionButton(scene, 1), TVZ::tarvel::ui::ButtonEvent_Clicked);
    world.Frames(1.0f);
    Crafting().Craft(Row(0), TVZ::tarvel::ui::ButtonEvent_Clicked);
    EXPECT_EQ(scene.GetInventory().GetItemCount("plank"), 2);
    EXPECT_EQ(scene.GetResources().Get(E_RESOURCE_WOOD), 1);
    Crafting().Craft(Row(1), TVZ::tarvel::ui::ButtonEvent_Clicked);
    EXPECT_EQ(scene.GetResources().Get(E_RESOURCE_STONE), 4);
    EXPECT_EQ(scene.GetInventory().GetItemCount("plank"), 1);
    EXPECT_EQ(scene.GetInventory().GetItemCount("stone"), 0);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Stone"), "1");
    EXPECT_FALSE(console.HasErrors());
}

TEST_F(CraftingTest, ARowShowingAnotherProfessionsStateCannotSpendWhatIsNotHeld)
{
    CSceneDuskhollow& scene = Playing(Recipes());
    scene.GetResources().Add(E_RESOURCE_FOOD, 5);
    Crafting().ShowPanel(ProfessionButton(scene, 0), TVZ::tarvel::ui::ButtonEvent_Clicked);
    world.Frames(1.0f);
    ASSERT_FALSE(Row(0)->IsDisabled());
    // The food goes behind the panel's back (a counter changed without a look at the recipes):
    // the enabled row no longer has its needs, and the craft takes nothing.
    scene.GetResources().Init(0, 4, 0, 0, 0);
    Crafting().Craft(Row(0), TVZ::tarvel::ui::ButtonEvent_Clicked);
    EXPECT_EQ(scene.GetResources().Get(E_RESOURCE_FOOD), 0);
    EXPECT_EQ(scene.GetInventory().GetItemCount("healing_potion"), 0);
    EXPECT_TRUE(Row(0)->IsDisabled());
}

TEST_F(CraftingTest, OnlyTheTrophyProfessionsCraftsArePotions)
{
    // Each case in a game mode of its own: a mode's potions stay made.
    const struct
    {
        int version, trophyProfession, craftedIn;
        EGameMode mode;
        bool potion;
    } cases[] = {
        {1, 1, 0, GAME_MODE_NORMAL, true}, // the first content version: profession 0, whatever the key says
        {1, 1, 1, GAME_MODE_MULTICLICK, false},
        {3, 1, 1, GAME_MODE_MULTICLICK, true},
        {3, 1, 0, GAME_MODE_RELAXED, false},
    };
    for (const auto& c : cases)
    {
        world.Config().SetInt("zarvokh_version", c.version);
        world.Config().SetInt("trophy_profession_id", c.trophyProfession);
        world.Player().SetMode(c.mode);
        CSceneDuskhollow& scene = Playing({"0 1 healing_potion 1 1 food:1", "1 1 plank 1 1 wood:1"});
        scene.GetResources().Add(E_RESOURCE_FOOD, 5);
        Crafting().ShowPanel(ProfessionButton(scene, c.craftedIn), TVZ::tarvel::ui::ButtonEvent_Clicked);
        world.Frames(1.0f);
        Crafting().Craft(Row(0), TVZ::tarvel::ui::ButtonEvent_Clicked);
        EXPECT_EQ(scene.GetInventory().GetItemCount(c.craftedIn == 0 ? "healing_potion" : "plank"), 1);
        EXPECT_EQ(world.Player().IsCraftPotionComplete(0), c.potion) << c.version << " " << c.craftedIn;
    }
}

TEST_F(CraftingTest, TheOpenPanelHoldsTheInputAndTheUpdateAndAReleaseOutsideClosesIt)
{
    CSceneDuskhollow& scene = Playing(Recipes());
    EXPECT_EQ(Crafting().Update(0.0f), TVZ::tarvel::ui::RC_CONTINUE);
    world.sounds.clear();
    Crafting().ShowPanel(ProfessionButton(scene, 0), TVZ::tarvel::ui::ButtonEvent_Clicked);
    ASSERT_FALSE(world.sounds.empty());
    EXPECT_EQ(world.sounds.front(), "game_craft_show");
    world.Frames(0.2f);
    EXPECT_GT(Crafting().GetDimValue(), 0.0f);
    EXPECT_LT(Crafting().GetDimValue(), CGameCraftManager::DIM_ALPHA);
    world.Frames(0.3f);
    EXPECT_FLOAT_EQ(Crafting().GetDimValue(), CGameCraftManager::DIM_ALPHA);
    world.Frames(0.5f);
    // Open: the field stands still and gets no pointer events.
    EXPECT_EQ(Crafting().Update(0.0f), TVZ::tarvel::ui::RC_CONSUMED);
    EXPECT_EQ(Crafting().OnMouseMove(TVZ::Vector(-400, 300, 0)), TVZ::tarvel::ui::RC_CONSUMED);
    EXPECT_EQ(Crafting().OnMouseDown(TVZ::Vector(-400, 300, 0), 0), TVZ::tarvel::ui::RC_CONSUMED);
    // A release over nothing of the panel closes it.
    EXPECT_EQ(Crafting().OnMouseUp(TVZ::Vector(-400, 300, 0), 0), TVZ::tarvel::ui::RC_CONSUMED);
    EXPECT_FALSE(Crafting().IsPanelOpen());
    EXPECT_EQ(Crafting().GetOpenProfession(), -1);
    world.Frames(0.9f);
    EXPECT_NEAR(Crafting().GetDimValue(), 0.0f, 0.01f);
    EXPECT_EQ(Crafting().Update(0.0f), TVZ::tarvel::ui::RC_CONTINUE);
    // Clicking the open profession's button again closes the panel too.
    Crafting().ShowPanel(ProfessionButton(scene, 0), TVZ::tarvel::ui::ButtonEvent_Clicked);
    world.Frames(1.0f);
    Crafting().ShowPanel(ProfessionButton(scene, 0), TVZ::tarvel::ui::ButtonEvent_Clicked);
    EXPECT_FALSE(Crafting().IsPanelOpen());
}

TEST_F(CraftingTest, ARecipeTheTableGetsWrongIsNoRecipe)
{
    const struct
    {
        std::string line;
        const char* message;
    } cases[] = {
        {"0 1 healing_potion 1 1 food:5 moonstone:1", "\"moonstone\" is an unknown item"},
        {"0 1 moon_potion 1 1 food:5", "\"moon_potion\" is an unknown item"},
        {"0 1 healing_potion 1 1", "has no ingredients"},
        {"0 1 - 1 1 food:5", "has no result"},
        {"0 1 healing_potion 1 1 food:-5", "counts -5"},
        {"0 1 healing_potion 0 1 food:5", "result count 0"},
    };
    for (const auto& c : cases)
    {
        UseTable({c.line});
        CSceneDuskhollow& scene = Open(3);
        EXPECT_TRUE(Mentions(c.message)) << c.line;
        EXPECT_FALSE(Crafting().IsOffered(0, 0)) << c.line;
        EXPECT_FALSE(ProfessionButton(scene, 0)->IsVisible()) << c.line;
        console.Clear();
    }
}
