// The producing buildings: the factories' cycle with the flying product, its collection by a
// worker or by the boosters, the persons at work, the market's choice of products, the food
// factory's extra animations, the skin fallback and the level editor.
#include "BuildingFixture.h"
#include "ConsoleCapture.h"

#include "core/Random.h"
#include "editor/SceneEditor.h"
#include "level/ObjectsConfig.h"
#include "objects/FoodObject.h"
#include "objects/buildings/FoodFactory.h"
#include "objects/buildings/GoldFactory.h"
#include "objects/buildings/Market.h"
#include "objects/buildings/WoodFactory.h"
#include "persons/orders/GameActionManager.h"
#include "play/InfoPanel.h"
#include "ui/ImageWidget.h"

#include <map>
#include <memory>
#include <set>

using TVZ::Vector;
using namespace buildings_test;

namespace
{
// The tests drive buildings by playing the world for given times and then read the production
// timer, the widgets' alpha and the resource counts. Exact waits matter: 0.45 s or more covers a
// flight or fade, and 1.05 s covers the 1 s of work on a product.
class ProducingBuildingsTest : public BuildingFixture
{
protected:
    // Plays until the current cycle of a building has ended.
    void FinishCycle(CBaseBuilding* building)
    {
        // Needs a running cycle, since it plays what is left of it: production time minus timer.
        // The extra 0.01 s carries the timer past the end, and the small step keeps the overshoot
        // to about a frame, so a test can time the flight or fade that follows.
        world.Play(building->GetProductionTime() - building->GetProductionTimer() + 0.01f, 0.01f);
    }

    // Returned as a float so that a fade caught halfway can be compared with a tolerance, as in
    // the check for 127 within 12.
    static float Alpha(const TVZ::tarvel::ui::CBaseWidget* widget)
    {
        return static_cast<float>(widget->GetColor().GetA());
    }
};
} // namespace

TEST_F(ProducingBuildingsTest, EveryFactoryMakesItsOwnResource)
{
    struct SCase
    {
        const char* type;
        const char* product;
        int maxLevel;
    };
    // The last number is the highest level the building may reach. The market has a single level,
    // and its product 0 is the food one of its range.
    const SCase cases[] = {{"building_food", "resource_food", 2},   {"building_wood", "resource_wood", 2},
                           {"building_stone", "resource_stone", 2}, {"building_iron", "resource_iron", 2},
                           {"building_gold", "resource_gold", 2},   {"building_market", "market_resource_food", 1}};
    for (const SCase& c : cases)
    {
        auto* building = Build<CProducingBuilding>(c.type, 3, 1);
        ASSERT_NE(building, nullptr) << c.type;
        EXPECT_EQ(building->GetBuildingKind(), E_BUILDING_PRODUCING);
        EXPECT_EQ(building->GetMaxLevel(), c.maxLevel) << c.type;
        CBasePathObject* product = building->GetProduct(0);
        ASSERT_NE(product, nullptr) << c.type;
        EXPECT_EQ(product->GetResourceId(), c.product);
        // A product begins at its building, one layer above it and under the same parent, so that
        // it can later fly out in front of it. It stays hidden and disabled until a cycle ends.
        EXPECT_EQ(product->GetPoint(), building->GetPoint());
        EXPECT_EQ(product->GetParent(), building->GetParent());
        EXPECT_EQ(product->GetLayer(), building->GetLayer() + 1);
        EXPECT_FALSE(product->IsVisible());
        EXPECT_TRUE(product->IsDisabled());
        // Adding 9 skips the prefix "building_", so "building_food" gives the folder "food" and
        // the path ends in "food/level_1.png".
        EXPECT_EQ(building->GetCurrentLook()->GetTextureName(),
                  "images/elements/night/buildings/" + std::string(c.type + 9) + "/level_1.png");
    }
}

TEST_F(ProducingBuildingsTest, AFinishedProductFliesToTheProductPositionAndWaits)
{
    // These attributes are offsets, not the place itself: with product_x at -40 the product still
    // lands at x = 260 below.
    auto* factory = Build<CFoodFactory>("building_food", 3, 1, R"(product_x="-40" product_y="60")");
    ASSERT_NE(factory, nullptr);
    CBasePathObject* product = factory->GetProduct(0);
    FinishCycle(factory);
    EXPECT_EQ(Played("building_produce_food"), 1);
    // The timer leaves its range at the end of a cycle instead of going back to 0. NO_CYCLE is
    // what marks a product as waiting, while 0 already means a new cycle.
    EXPECT_EQ(factory->GetProductionTimer(), CBaseBuilding::NO_CYCLE);
    EXPECT_TRUE(product->IsVisible());
    EXPECT_TRUE(product->IsDisabled());
    // Compares addresses: the product must point at the goods in the record of the factory's
    // current level, here "building_food_1", and so gives those instead of its own.
    EXPECT_EQ(product->GetGivesOverride(), &CObjectsConfig::GetInstance().GetRecord("building_food_1").gives);
    world.Play(0.2f, 0.01f);
    // The fade takes about 0.4 s, so after 0.2 s the alpha is near half of 255. It grows by some 6
    // a frame of 0.01 s, and the tolerance of 12 allows for nearly two frames.
    EXPECT_NEAR(Alpha(product), 127.0f, 12.0f);
    EXPECT_TRUE(product->IsDisabled());
    world.Play(0.25f, 0.01f);
    EXPECT_EQ(Alpha(product), 255.0f);
    EXPECT_NEAR(product->GetPosition().x, 260.0f, 0.01f);
    EXPECT_NEAR(product->GetPosition().y, 60.0f, 0.01f);
    // The product is enabled only on landing. At 0.2 s it was visible but still disabled, so being
    // visible does not mean that it can be fetched.
    EXPECT_FALSE(product->IsDisabled());
    // The food factory's persons come out while the product waits, once it landed.
    world.Play(0.4f, 0.01f);
    EXPECT_TRUE(factory->GetPersons()->IsVisible());
    EXPECT_EQ(Alpha(factory->GetPersons()), 255.0f);
    // No further cycle while it waits.
    world.Play(2 * PRODUCTION);
    // Two whole production times have passed and the sound count is still 1: production stands
    // still until the product is fetched.
    EXPECT_EQ(Played("building_produce_food"), 1);

    // A worker fetches it: the next cycle starts and the persons go in.
    bool fetched = false;
    // The callback runs when the work is over, not when it starts, so the flag shows that the full
    // second has passed.
    product->StartWork([&fetched] { fetched = true; });
    world.Play(1.05f, 0.01f); // "resource_food" takes 1 s
    EXPECT_TRUE(fetched);
    // The work ends at 1 s of the 1.05 s played, so the new cycle is about 0.05 s old. A timer of
    // a second or more would mean that it had begun with the work and not at its end.
    EXPECT_GE(factory->GetProductionTimer(), 0.0f);
    EXPECT_LT(factory->GetProductionTimer(), 0.1f);
    world.Play(0.45f, 0.01f);
    EXPECT_EQ(Alpha(factory->GetPersons()), 0.0f);
    // At home it gives the factory's goods of its level, not the pile's own.
    product->GiveResources(nullptr);
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 10);
    // The next product comes out from the building again.
    FinishCycle(factory);
    EXPECT_TRUE(product->IsVisible());
    // The same product object serves each cycle, so the mark left by the worker who took it has to
    // be gone when it comes out again.
    EXPECT_FALSE(product->IsTaked());
    EXPECT_EQ(Played("building_produce_food"), 2);
}

TEST_F(ProducingBuildingsTest, TheWoodFamilysPersonsWorkWhileTheFactoryProduces)
{
    auto* factory = Build<CWoodFactory>("building_wood", 3, 1);
    // The persons are made fully visible by hand, so that the alpha of 0 below can only come from
    // a fade-out and not from the state they were built in.
    TVZ::tarvel::ui::CBaseWidget* persons = factory->GetPersons();
    persons->SetVisible(true);
    persons->SetOpacity(255.0f);
    FinishCycle(factory);
    world.Play(0.45f, 0.01f);
    EXPECT_EQ(Alpha(persons), 0.0f); // out of work while the product waits
    CBasePathObject* product = factory->GetProduct(0);
    product->StartWork(nullptr);
    // Two waits in a row: the first ends the work on the product and so starts the next cycle, the
    // second gives the persons time to fade in.
    world.Play(1.05f, 0.01f);
    world.Play(0.45f, 0.01f);
    EXPECT_EQ(Alpha(persons), 255.0f); // back at work
}

TEST_F(ProducingBuildingsTest, CollectionIsRefusedWhileTheProductIsNotWaitingOrAWorkerHasIt)
{
    AddWorkers(1, 1);
    auto* factory = Build<CFoodFactory>("building_food", 3, 1);
    CBasePathObject* product = factory->GetProduct(0);
    // A cycle runs: only a forced collection acts.
    world.Play(1.0f);
    // About a second into the cycle the timer is not NO_CYCLE, so an unforced collection returns
    // false and gives nothing.
    EXPECT_FALSE(factory->CollectProduct(false));
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 0);

    FinishCycle(factory);
    world.Play(0.5f);
    // An order for the product is queued.
    ASSERT_TRUE(product->OnClick());
    EXPECT_FALSE(factory->CollectProduct(false));
    // A queued order holds back even a forced collection, unlike a running cycle. Otherwise the
    // goods could be delivered here and again by the worker who is on the way.
    EXPECT_FALSE(factory->CollectProduct(true));
    // Drops the queued order, so that the next refusal comes from the work alone.
    CGameActionManager::GetInstance().Clear();
    // A worker who arrived works on it: he fetches it himself.
    product->StartWork(nullptr);
    EXPECT_FALSE(factory->CollectProduct(false));
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 0);
}

TEST_F(ProducingBuildingsTest, AWaitingProductIsCollectedAtOnce)
{
    auto* factory = Build<CFoodFactory>("building_food", 3, 1);
    CBasePathObject* product = factory->GetProduct(0);
    FinishCycle(factory);
    // Longer than the flight of about 0.4 s; before landing the product is still disabled.
    world.Play(0.5f);
    ASSERT_FALSE(product->IsDisabled());
    EXPECT_TRUE(factory->CollectProduct(false));
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 10);
    EXPECT_TRUE(product->IsDisabled());
    // Collection gives the goods at once but still puts the product through its work, and the
    // timer is already back at 0. This is why a second click is refused: the timer no longer says
    // NO_CYCLE.
    EXPECT_TRUE(product->IsWorking());
    EXPECT_EQ(factory->GetProductionTimer(), 0.0f);
    // A second click finds nothing waiting.
    EXPECT_FALSE(factory->CollectProduct(false));
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 10);
}

TEST_F(ProducingBuildingsTest, NoCollectionWhileACycleHasJustBegun)
{
    // A cycle at its very start (timer 0) is running: nothing waits to be collected.
    auto* factory = Build<CFoodFactory>("building_food", 3, 1);
    // The edge case is a timer of exactly 0. A check that took only positive values for a running
    // cycle would deliver food that was never produced.
    ASSERT_EQ(factory->GetProductionTimer(), 0.0f);
    EXPECT_FALSE(factory->CollectProduct(false));
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 0);
    // Right after a collected product's work ends, the next cycle starts at 0: no second
    // delivery of the same product.
    FinishCycle(factory);
    world.Play(0.5f);
    ASSERT_TRUE(factory->CollectProduct(false));
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 10);
    CBasePathObject* product = factory->GetProduct(0);
    // Updates the product alone and plays no frame of the world, so the factory's timer stays at
    // exactly 0 when the work ends. Playing the world would move it on and miss this case.
    product->Update(1.0f); // the product's work (1 s) ends
    ASSERT_FALSE(product->IsWorking());
    ASSERT_EQ(factory->GetProductionTimer(), 0.0f);
    EXPECT_FALSE(factory->CollectProduct(false));
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 10);
}

TEST_F(ProducingBuildingsTest, TheHatDeliversEveryProductWithoutShowingIt)
{
    Wear("hat");
    auto* factory = Build<CFoodFactory>("building_food", 3, 1);
    FinishCycle(factory);
    // The 10 food arrive within the cycle's last frames, with no flight and no sound, and the
    // timer does not stay at NO_CYCLE: the factory goes on without a worker.
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 10);
    EXPECT_EQ(Played("building_produce_food"), 0);
    EXPECT_FALSE(factory->GetProduct(0)->IsVisible());
    EXPECT_GE(factory->GetProductionTimer(), 0.0f);
    world.Play(1.1f); // the product's work ends and the next cycle runs on
    FinishCycle(factory);
    // Two cycles of 10 each. A product delivered twice, or a cycle lost to the work of the first
    // one, would give another sum.
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 20);
}

TEST_F(ProducingBuildingsTest, TheHandsFinishACycleInTheNextFrame)
{
    auto* factory = Build<CFoodFactory>("building_food", 3, 1);
    world.Play(2.0f);
    // The call only brings the cycle to its end; the product and the sound come with the update of
    // the next frame, hence the short play before the checks.
    ASSERT_TRUE(factory->FinishProduction());
    world.Play(0.02f);
    EXPECT_TRUE(factory->GetProduct(0)->IsVisible());
    EXPECT_EQ(Played("building_produce_food"), 1);
}

TEST_F(ProducingBuildingsTest, AFactoryBelowItsMaximumCanBeRaised)
{
    // A maximum of 3 can only come from the second house, as the first lists levels 0 to 2. The
    // value 1 on each level leaves them all open, whereas a higher one could cap the maximum, as
    // in the main building's test with level_1="5".
    world.LoadBalance(R"(<levels/><houses><house levels="3" level_0="1" level_1="1" level_2="1"/>
        <house levels="4" level_0="1" level_1="1" level_2="1" level_3="1"/></houses>)");
    AddWorkers(1, 1);
    auto* factory = Build<CFoodFactory>("building_food", 3, 2);
    EXPECT_EQ(factory->GetMaxLevel(), 3);
    EXPECT_FALSE(factory->IsComplete());
    EXPECT_TRUE(factory->OnClick());
    factory->FillInfoPanel(world.Panel());
    // At level 2 of 3 there is a next level, so the panel's second line tells what that one will
    // give.
    EXPECT_EQ(world.Panel().GetLines()[1].kind, E_INFO_LINE_WILL_GIVE);
}

TEST_F(ProducingBuildingsTest, ALevelChangeFadesInTheNewLook)
{
    world.SetLargerEdition(true);
    auto* factory = Build<CFoodFactory>("building_food", 3, 1);
    ASSERT_TRUE(factory->BuildInstantly());
    EXPECT_EQ(factory->GetLevel(), 2);
    EXPECT_TRUE(factory->IsComplete());
    // The level, the config key and the record change at once; only the picture takes time. Goods
    // and times thus follow the new level even while the old look is still fading.
    EXPECT_EQ(factory->GetConfigKey(), "building_food_2");
    EXPECT_EQ(factory->GetConfig(), &CObjectsConfig::GetInstance().GetRecord("building_food_2"));
    TVZ::tarvel::ui::CImageWidget* next = factory->GetNextLook();
    // Both pointers stay good through the change: the current look keeps its widget and takes over
    // the new texture when the fade ends, and the next look is hidden again for later use.
    TVZ::tarvel::ui::CImageWidget* current = factory->GetCurrentLook();
    EXPECT_TRUE(next->IsVisible());
    EXPECT_EQ(next->GetTextureName(), "images/elements/night/buildings/food/level_2.png");
    EXPECT_EQ(current->GetTextureName(), "images/elements/night/buildings/food/level_1.png");
    EXPECT_EQ(Played("game_build_complete"), 1);
    EXPECT_EQ(Played("building_complete_food"), 1);
    EXPECT_EQ(Trophy("trophy_17"), 1);
    world.Play(0.7f, 0.01f);
    EXPECT_EQ(current->GetTextureName(), "images/elements/night/buildings/food/level_2.png");
    EXPECT_EQ(Alpha(current), 255.0f);
    EXPECT_FALSE(next->IsVisible());
}

TEST_F(ProducingBuildingsTest, TheWoodFamilysPersonsComeOutForARaiseButNotForADismantling)
{
    const struct
    {
        // Level 1 is raised to 2 and level 2 is dismantled to 1. Both start with a running cycle,
        // so the difference in alpha comes from the kind of work.
        int level;
        bool dismantling;
        float alpha; // of the persons once the level changed
    } cases[] = {{1, false, 255.0f}, {2, true, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        auto* factory = Build<CWoodFactory>("building_wood", 3, c.level);
        world.Play(1.0f); // the cycle runs
        ASSERT_GE(factory->GetProductionTimer(), 0.0f);
        // Set before Take, because the flag decides whether the finished work adds a level or
        // removes one.
        factory->SetDismantling(c.dismantling);
        factory->Take(); // two seconds at level 1, none at level 2
        world.Play(2.1f);
        ASSERT_EQ(factory->GetLevel(), c.dismantling ? c.level - 1 : c.level + 1);
        // Leaves time for a fade of the persons to finish, so the alpha is read at its end value.
        world.Play(0.5f, 0.01f);
        EXPECT_EQ(Alpha(factory->GetPersons()), c.alpha);
        if (c.dismantling)
        {
            EXPECT_FALSE(factory->GetPersons()->IsVisible());
        }
    }
}

TEST_F(ProducingBuildingsTest, TheFoodFactoryLoadsTheExtraAnimationsOfItsLevel)
{
    struct SCase
    {
        bool flipped;
        float smokeScale;
    };
    for (const SCase& c : {SCase{false, 1.0f}, SCase{true, -1.0f}})
    {
        auto* factory = Build<CFoodFactory>("building_food", 3, 1, c.flipped ? R"(flip="true")" : "");
        EXPECT_TRUE(factory->GetAdditionalAnimations()->GetChildren().empty()); // none until a change
        ASSERT_TRUE(factory->BuildInstantly());
        // Half a second into the change the new animations are loaded but may still be fading in;
        // the further 0.25 s below brings them to full alpha.
        world.Play(0.5f, 0.01f);
        TVZ::tarvel::ui::CBaseWidget* smoke = factory->GetAdditionalAnimations()->GetChildByName("smoke", false);
        ASSERT_NE(smoke, nullptr) << c.flipped;
        EXPECT_FLOAT_EQ(smoke->GetScale().x, c.smokeScale);
        world.Play(0.25f, 0.01f);
        EXPECT_EQ(Alpha(factory->GetAdditionalAnimations()), 255.0f);
        // A product shows the persons the way the factory faces.
        FinishCycle(factory);
        EXPECT_FLOAT_EQ(factory->GetPersons()->GetScale().x, c.flipped ? -1.0f : 1.0f);
    }
    // Flipped factories have layout files of their own, with "flip_" before the level.
    EXPECT_EQ(CFoodFactory::GetAdditionalLayout(2, true), "xml/screens/game/food_additional_flip_2.xml");
    EXPECT_EQ(CFoodFactory::GetAdditionalLayout(1, false), "xml/screens/game/food_additional_1.xml");
}

TEST_F(ProducingBuildingsTest, TheMarketSellsWhatTheScriptsQueueInTheirOrder)
{
    auto* market = Build<CMarket>("building_market", 3, 1);
    ASSERT_NE(market, nullptr);
    ASSERT_EQ(market->GetProducts().size(), 5u);
    // The order matters: the products are fetched by resource index, as in
    // GetProduct(E_RESOURCE_STONE), so the list must follow the order of those values.
    const char* const ids[] = {"market_resource_food", "market_resource_wood", "market_resource_stone",
                               "market_resource_iron", "market_resource_gold"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(market->GetProduct(i)->GetResourceId(), ids[i]);

    market->AddItemToQueue(E_RESOURCE_GOLD);
    market->AddItemToQueue(E_RESOURCE_FOOD);
    market->AddItemToQueue(E_RESOURCE_STONE);
    // A forced collection does not wait for the cycle: it takes the front of the queue and
    // delivers it at once. Gold was queued first, so its 8 come before the 15 food.
    EXPECT_TRUE(market->CollectProduct(true));
    EXPECT_EQ(Count(E_RESOURCE_GOLD), 8);
    EXPECT_TRUE(market->CollectProduct(true));
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 15);
    // A cycle takes the next one and shows it; it gives its own record's goods.
    world.Play(2.0f);
    FinishCycle(market);
    EXPECT_EQ(market->GetCurrentProduct(), market->GetProduct(E_RESOURCE_STONE));
    EXPECT_TRUE(market->GetProduct(E_RESOURCE_STONE)->IsVisible());
    // No override here, unlike the factories: each market product has a record of its own, so the
    // stone gives the 10 listed there.
    EXPECT_EQ(market->GetProduct(E_RESOURCE_STONE)->GetGivesOverride(), nullptr);
    EXPECT_TRUE(market->GetQueue().empty());
    EXPECT_EQ(Played("building_produce_food"), 0);
    market->GetCurrentProduct()->GiveResources(nullptr);
    EXPECT_EQ(Count(E_RESOURCE_STONE), 10);
}

TEST_F(ProducingBuildingsTest, AnUnforcedCollectionTakesTheProductShown)
{
    auto* market = Build<CMarket>("building_market", 3, 1);
    market->AddItemToQueue(E_RESOURCE_STONE);
    FinishCycle(market);
    ASSERT_EQ(market->GetCurrentProduct(), market->GetProduct(E_RESOURCE_STONE));
    // The hat fetches the stone waiting there; the gold queued meanwhile waits for its cycle.
    market->AddItemToQueue(E_RESOURCE_GOLD);
    // An unforced collection must leave the queue alone. Taking its front here would deliver gold
    // while the stone is the one on show, and the stone would be lost.
    EXPECT_TRUE(market->CollectProduct(false));
    EXPECT_EQ(Count(E_RESOURCE_STONE), 10);
    EXPECT_EQ(Count(E_RESOURCE_GOLD), 0);
    EXPECT_EQ(market->GetQueue().size(), 1u);
    world.Play(1.05f, 0.05f);
    // The cycle that starts after the stone's work takes the gold from the queue.
    FinishCycle(market);
    EXPECT_EQ(market->GetCurrentProduct(), market->GetProduct(E_RESOURCE_GOLD));
}

TEST_F(ProducingBuildingsTest, AnEmptyQueueSellsAtRandomAndTheSeedRepeatsTheChoice)
{
    auto* market = Build<CMarket>("building_market", 3, 1);
    auto choices = [this, market](unsigned seed) {
        // Seeding at the start of each run makes its 40 draws repeatable, whatever was drawn
        // before.
        TVZ::SRand(seed);
        std::vector<const CBasePathObject*> chosen;
        for (int i = 0; i < 40; ++i)
        {
            // The queue is empty, so each forced collection draws a product. The same one may come
            // up twice in a row, which is why its work is played out before the next draw.
            EXPECT_TRUE(market->CollectProduct(true));
            chosen.push_back(market->GetCurrentProduct());
            world.Play(1.05f, 0.05f); // the product's work ends
        }
        return chosen;
    };
    const std::vector<const CBasePathObject*> first = choices(7);
    EXPECT_EQ(first, choices(7));
    EXPECT_NE(first, choices(8));
    // With 40 draws among five products each should turn up; a smaller set would mean that the
    // draw leaves some out.
    EXPECT_EQ(std::set<const CBasePathObject*>(first.begin(), first.end()).size(), 5u);
    // Each collection gave the chosen product's own goods (the first two runs chose the same).
    std::map<const CBasePathObject*, int> times;
    for (const CBasePathObject* product : first)
        ++times[product];
    EXPECT_EQ(Count(E_RESOURCE_GOLD) % 8, 0);
    // A lower bound, since the third run with seed 8 adds goods of its own. If gold came up 6
    // times in the first run, the two equal runs gave at least 2 * 8 * 6 = 96.
    EXPECT_GE(Count(E_RESOURCE_GOLD), 2 * 8 * times[market->GetProduct(E_RESOURCE_GOLD)]);
    EXPECT_GE(Count(E_RESOURCE_STONE), 2 * 10 * times[market->GetProduct(E_RESOURCE_STONE)]);
}

TEST_F(ProducingBuildingsTest, AQueuedIndexOutsideTheResourcesIsReported)
{
    ConsoleCapture console;
    auto* market = Build<CMarket>("building_market", 3, 1);
    // One index well past the end, one negative, and COUNT itself, the first value past the last
    // resource, which a check with "greater than" would let through.
    for (int bad : {7, -1, CGameResources::COUNT})
    {
        // Cleared for each case, so that an error reported for one index does not count for the
        // next.
        console.Clear();
        market->AddItemToQueue(bad);
        // A bad index is reported but does not stop the sale: the collection still succeeds with
        // some valid product. The entry also leaves the queue, or it would block those behind it.
        EXPECT_TRUE(market->CollectProduct(true)) << bad;
        EXPECT_TRUE(console.HasErrors()) << bad;
        ASSERT_NE(market->GetCurrentProduct(), nullptr);
        world.Play(1.05f, 0.05f);
    }
    EXPECT_TRUE(market->GetQueue().empty());
}

TEST_F(ProducingBuildingsTest, TheMarketIsBuiltOnceWithoutASoundOfItsOwn)
{
    auto* market = Build<CMarket>("building_market", 3, 0);
    EXPECT_EQ(market->GetMaxLevel(), 1);
    ASSERT_EQ(market->GetLevel(), 0);
    market->Take(); // one second
    world.Play(1.1f);
    EXPECT_EQ(market->GetLevel(), 1);
    EXPECT_TRUE(market->IsComplete());
    EXPECT_EQ(Played("game_build_complete"), 1);
    // The general building sound is the only one in the list. A food factory plays
    // "building_complete_food" besides it.
    EXPECT_EQ(world.sounds.size(), 1u);
}

TEST_F(ProducingBuildingsTest, AFactoryWhoseRecordListsNoGoodsIsReported)
{
    ConsoleCapture console;
    // The capture starts before the factory is built, so a report made at any point up to the end
    // of the cycle is caught.
    auto* factory = Build<CGoldFactory>("building_gold", 3, 1);
    ASSERT_NE(factory, nullptr);
    FinishCycle(factory);
    EXPECT_TRUE(console.Contains("ERROR: The building \"building_gold\" lists no goods in its record \"building_gold_1\": "
                                 "its product gives nothing"));
    // The product gives nothing at all, rather than falling back to goods of its own.
    factory->GetProduct(0)->GiveResources(nullptr);
    EXPECT_EQ(Count(E_RESOURCE_GOLD), 0);
}

TEST_F(ProducingBuildingsTest, AMissingImageSetFallsBackToTheNightOne)
{
    // Set before the factory is built, as it picks its images then. GetSkin returns the set really
    // in use, "night", and not the name asked for.
    world.Field().SetSkin("nowhere");
    auto* factory = Build<CFoodFactory>("building_food", 3, 1);
    EXPECT_EQ(factory->GetSkin(), "night");
    EXPECT_EQ(factory->GetCurrentLook()->GetTextureName(), "images/elements/night/buildings/food/level_1.png");
}

TEST_F(ProducingBuildingsTest, TheLevelEditorGetsNoProducts)
{
    // The editor only has to exist: buildings made during its lifetime get no products, so it is
    // created first and kept until the end of the test.
    auto editor = std::make_unique<CSceneEditor>();
    auto* factory = Build<CFoodFactory>("building_food", 3, 1);
    auto* market = Build<CMarket>("building_market", 4, 1);
    EXPECT_TRUE(factory->GetProducts().empty());
    EXPECT_TRUE(market->GetProducts().empty());
}
