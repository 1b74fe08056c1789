// The building base: levels and their records, the production timer's states, the hands and
// crown boosters' calls, dismantling, the ready marks and their place, and the information line.
#include "BuildingFixture.h"
#include "ConsoleCapture.h"

#include "editor/SceneEditor.h"
#include "level/ObjectsConfig.h"
#include "objects/buildings/FoodFactory.h"
#include "objects/buildings/MainBuilding.h"
#include "particles/EmmiterWidget.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "play/InfoPanel.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"

#include <pugixml.hpp>

#include <memory>

using TVZ::Vector;
using TVZ::tarvel::Create;
using namespace buildings_test;

namespace
{
// A producing building of two levels that counts what the base asks of it.
class CCountingBuilding : public CBaseBuilding
{
public:
    // The limit of 2 is in place before the base reads the level attribute, so a file level of 7
    // ends as 2. The kind is set after the base has loaded, so it holds whatever the base left
    // there.
    void Load(const pugi::xml_node& node) override
    {
        m_MaxLevel = 2;
        CBaseBuilding::Load(node);
        m_Kind = E_BUILDING_PRODUCING;
    }
    // Only counts and leaves the timer alone, so after a finished cycle the building stays at
    // NO_CYCLE until something calls RestartProduction.
    void Produce() override { ++produced; }
    // Keeps the flag of the last call and restarts the cycle itself. Without that restart a
    // building whose product is delivered at once would stop after its first cycle.
    bool CollectProduct(bool force) override
    {
        ++collected;
        forced = force;
        RestartProduction();
        return true;
    }
    void HidePersons() override { ++hidden; }
    // The base goes first because it settles m_Level; that value, not the requested one, is then
    // presented. SetUp allows the sound named here.
    void SetLevel(int level, bool lowering) override
    {
        CBaseBuilding::SetLevel(level, lowering);
        PresentLevelChange(m_Level, "building_complete_test");
    }

    // Totals since the building was created. Nothing resets them, so a test that goes through
    // several cycles or levels compares running sums.
    int produced = 0;
    int collected = 0;
    bool forced = false;
    int hidden = 0;
};

// Adds a maker of counting buildings to the shared level. These are created directly and not by
// type name, so the base's behaviour is tested without a real factory's product or workers.
class BuildingBaseTest : public BuildingFixture
{
protected:
    void SetUp() override
    {
        BuildingFixture::SetUp();
        world.soundCalls.Allow("building_complete_test"); // the counting building's own
    }

    CCountingBuilding* Counting(int level) { return Counting(std::to_string(level)); }
    // The level is taken as text so that a test can pass what a level file might hold, such as
    // "0x2", "7" or "-3". Further attributes go in through the second argument.
    CCountingBuilding* Counting(const std::string& level, const std::string& more = "")
    {
        auto* building = Create<CCountingBuilding>();
        // The type only selects the "building_food_" records here, since the object already
        // exists. The x of 300 agrees with point 3 of the fixture's road.
        world.Place(building, "<object type=\"building_food\" x=\"300\" y=\"0\" point=\"3\" level=\"" + level +
                                  "\" " + more + "/>");
        world.Field().AddBuilding(building);
        return building;
    }
};
} // namespace

// At level 0 the timer stays at 0, not at NO_CYCLE, even after 30 seconds. It does not count at
// all, so there is no cycle to finish early.
TEST_F(BuildingBaseTest, AnUnbuiltBuildingNeverProduces)
{
    CCountingBuilding* building = Counting(0);
    world.Play(3 * PRODUCTION);
    EXPECT_EQ(building->produced, 0);
    EXPECT_EQ(building->GetProductionTimer(), 0.0f);
    EXPECT_FALSE(building->FinishProduction());
    EXPECT_FALSE(building->BuildInstantly());
}

// The first run stops at 9.9 of 10 seconds, with the bar at 0.99. The next 0.2 seconds cross the
// end and must give exactly one product, however many frames follow.
TEST_F(BuildingBaseTest, ACycleEndsInOneProductAndWaitsForItsCollection)
{
    CCountingBuilding* building = Counting(1);
    world.Play(PRODUCTION - 0.1f, 0.05f);
    EXPECT_EQ(building->produced, 0);
    EXPECT_NEAR(building->GetProductionTimer(), PRODUCTION - 0.1f, 0.01f);
    EXPECT_TRUE(building->GetProgressBar()->IsVisible());
    EXPECT_NEAR(building->GetProgressBar()->GetPercent(), (PRODUCTION - 0.1f) / PRODUCTION, 0.01f);
    world.Play(0.2f, 0.05f);
    EXPECT_EQ(building->produced, 1);
    // NO_CYCLE marks a product that waits, while 0 marks a cycle about to run. Mixing them up
    // would let a second product appear before the first is collected.
    EXPECT_EQ(building->GetProductionTimer(), CBaseBuilding::NO_CYCLE);
    EXPECT_FALSE(building->GetProgressBar()->IsVisible());
    // Nothing more until the product is collected.
    world.Play(2 * PRODUCTION);
    EXPECT_EQ(building->produced, 1);
    building->RestartProduction();
    EXPECT_EQ(building->GetProductionTimer(), 0.0f);
    world.Play(PRODUCTION + 0.1f, 0.05f);
    EXPECT_EQ(building->produced, 2);
}

// Work replaces the timer's value with CYCLE_HELD, so the 4 seconds already counted are lost. The
// record's 2 seconds of work end within the 1.0 + 1.1 seconds played.
TEST_F(BuildingBaseTest, WorkOnTheBuildingHoldsTheCycleAndRestartsIt)
{
    CCountingBuilding* building = Counting(1);
    world.Play(4.0f);
    building->Take(); // "building_food_1" takes 2 seconds
    EXPECT_TRUE(building->IsInWork());
    EXPECT_EQ(building->GetProductionTimer(), CBaseBuilding::CYCLE_HELD);
    world.Play(1.0f);
    EXPECT_EQ(building->GetProductionTimer(), CBaseBuilding::CYCLE_HELD);
    world.Play(1.1f);
    EXPECT_EQ(building->GetLevel(), 2);
    EXPECT_FALSE(building->IsInWork());
    EXPECT_TRUE(building->GetCatchTouch());
    // Restarted from 0 when the work ended a moment ago, not resumed from 4 s.
    EXPECT_GT(building->GetProductionTimer(), 0.0f);
    // At most the 0.1 seconds played beyond the end of the work can have been counted, plus some
    // slack for the frame in which it ended.
    EXPECT_LT(building->GetProductionTimer(), 0.15f);
    EXPECT_EQ(building->produced, 0);
}

// Neither the start nor the end of the work may overwrite NO_CYCLE. If the level change restarted
// the timer here, the building would produce again with its first product still uncollected.
TEST_F(BuildingBaseTest, WorkWhileAProductWaitsStartsNoCycle)
{
    CCountingBuilding* building = Counting(1);
    world.Play(PRODUCTION + 0.1f, 0.05f);
    ASSERT_EQ(building->GetProductionTimer(), CBaseBuilding::NO_CYCLE);
    building->Take();
    EXPECT_EQ(building->GetProductionTimer(), CBaseBuilding::NO_CYCLE);
    world.Play(2.5f);
    EXPECT_EQ(building->GetLevel(), 2);
    EXPECT_EQ(building->GetProductionTimer(), CBaseBuilding::NO_CYCLE);
}

// With the hat worn, the end of a cycle calls CollectProduct with force set and skips Produce. The
// override restarts production, which is why the timer is found running and not at NO_CYCLE.
TEST_F(BuildingBaseTest, TheHatDeliversAFinishedProductAtOnce)
{
    Wear("hat");
    CCountingBuilding* building = Counting(1);
    world.Play(PRODUCTION + 0.1f, 0.05f);
    EXPECT_EQ(building->produced, 0);
    EXPECT_EQ(building->collected, 1);
    EXPECT_TRUE(building->forced);
    // The next cycle runs.
    EXPECT_GE(building->GetProductionTimer(), 0.0f);
}

// Finishing does not produce by itself. It moves the timer to 0.01 seconds before the end, and the
// next frame ends the cycle in the usual way.
TEST_F(BuildingBaseTest, FinishProductionOnlyForARunningCycle)
{
    struct SCase
    {
        int level;
        float timer;
        bool finished;
        float after;
    };
    // Only a built building with its timer strictly between 0 and 10 accepts: 5 becomes 9.99. A
    // cycle still at 0, one already at 10, a waiting product and an unbuilt building are refused
    // with the timer unchanged.
    const SCase cases[] = {
        {1, 0.0f, false, 0.0f},
        {1, 5.0f, true, PRODUCTION - 0.01f},
        {0, 5.0f, false, 5.0f},
        {1, CBaseBuilding::NO_CYCLE, false, CBaseBuilding::NO_CYCLE},
        {1, PRODUCTION, false, PRODUCTION},
    };
    for (const SCase& c : cases)
    {
        CCountingBuilding* building = Counting(c.level);
        building->SetProductionTimer(c.timer);
        EXPECT_EQ(building->FinishProduction(), c.finished) << c.level << " " << c.timer;
        EXPECT_FLOAT_EQ(building->GetProductionTimer(), c.after) << c.level << " " << c.timer;
        if (c.finished)
        {
            // A step of 0.02 seconds is longer than the 0.01 left, so a single product must
            // appear.
            world.Play(0.02f);
            EXPECT_EQ(building->produced, 1);
        }
        // Every case places its building on point 3, so the previous one is removed before the
        // next is made.
        building->Destroy();
        GameWorld::Purge();
    }
}

TEST_F(BuildingBaseTest, BuildInstantlyRaisesTheLevelWithoutPaying)
{
    // The second argument is the wood. Having plenty of it makes a payment visible at the end of
    // the test.
    world.Scene().GetResources().Init(0, 100, 0, 0, 0);
    // An unbuilt main building can be built; an unbuilt factory cannot.
    CMainBuilding* house = Build<CMainBuilding>("building_main", 1, 0);
    ASSERT_NE(house, nullptr);
    ASSERT_EQ(house->GetLevel(), 0);
    EXPECT_TRUE(house->BuildInstantly());
    EXPECT_EQ(house->GetLevel(), 1);
    // The main building runs no production, so being built must not start a cycle for it.
    EXPECT_EQ(house->GetProductionTimer(), CBaseBuilding::NO_CYCLE);
    EXPECT_FALSE(Counting(0)->BuildInstantly());

    // A running cycle starts anew; a waiting product keeps the cycle stopped.
    CCountingBuilding* running = Counting(1);
    world.Play(3.0f);
    EXPECT_TRUE(running->BuildInstantly());
    EXPECT_EQ(running->GetLevel(), 2);
    // The 3 seconds already counted are dropped and the timer is back at 0, as after ordinary
    // work.
    EXPECT_NEAR(running->GetProductionTimer(), 0.0f, 0.001f);
    CCountingBuilding* waiting = Counting(1);
    waiting->SetProductionTimer(CBaseBuilding::NO_CYCLE);
    EXPECT_TRUE(waiting->BuildInstantly());
    EXPECT_EQ(waiting->GetProductionTimer(), CBaseBuilding::NO_CYCLE);
    // At the maximum level nothing happens.
    EXPECT_FALSE(running->BuildInstantly());
    // Three raises succeeded above. Paid for, they would have cost 20 for the house and 10 for
    // each counting building, leaving 60.
    EXPECT_EQ(Count(E_RESOURCE_WOOD), 100);
}

// Covers both stages of a build: an order given but not yet begun, and work under way. An instant
// raise in either stage would add a level on top of the one being built.
TEST_F(BuildingBaseTest, BuildInstantlyLeavesBuildingsThatAreBeingBuilt)
{
    AddWorkers(1, 1);
    world.Scene().GetResources().Init(0, 100, 0, 0, 0);
    CCountingBuilding* ordered = Counting(1);
    // The click needs a free worker and 10 wood. No frame is played afterwards, so the order is
    // still waiting when BuildInstantly is called.
    ASSERT_TRUE(ordered->OnClick());
    EXPECT_FALSE(ordered->BuildInstantly());
    CCountingBuilding* worked = Counting(1);
    worked->Take();
    EXPECT_FALSE(worked->BuildInstantly());
    EXPECT_EQ(ordered->GetLevel(), 1);
    EXPECT_EQ(worked->GetLevel(), 1);
}

// The cost is taken when the order is given, not when the work ends: 100 wood becomes 90 at the
// click, before any frame is played.
TEST_F(BuildingBaseTest, AClickOrdersTheNextLevelBelowTheMaximumOnly)
{
    AddWorkers(1, 1);
    world.Scene().GetResources().Init(0, 100, 0, 0, 0);
    CCountingBuilding* building = Counting(1);
    EXPECT_TRUE(building->OnClick());
    const auto& actions = CGameActionManager::GetInstance().GetActions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions.front()->kind, E_ACTION_REPAIR);
    EXPECT_EQ(actions.front()->performer, E_PERFORMER_WORKER);
    EXPECT_EQ(Count(E_RESOURCE_WOOD), 90); // "building_food_1" needs 10 wood

    CCountingBuilding* complete = Counting(2);
    EXPECT_TRUE(complete->IsComplete());
    EXPECT_FALSE(complete->OnClick());
    EXPECT_EQ(actions.size(), 1u);
    // A complete building has nothing left to pay for, so the check succeeds even with an entry
    // already in the list, and no wood is taken.
    CBasePathObject::Items missing{{"stale", 1}};
    EXPECT_TRUE(complete->CheckNeeds(missing, false));
    EXPECT_EQ(Count(E_RESOURCE_WOOD), 90);
}

// The dismantling flag is set once and serves both levels. Each Take uses the record of the level
// being left: no time at level 2, two seconds at level 1.
TEST_F(BuildingBaseTest, DismantlingTakesALevelAwayAndGivesNothingBack)
{
    world.SetLargerEdition(true);
    // Starting from nothing means that any refund would show as wood above 0.
    world.Scene().GetResources().Init(0, 0, 0, 0, 0);
    CCountingBuilding* building = Counting(2);
    ASSERT_TRUE(building->IsComplete());
    building->SetDismantling(true);
    building->Take(); // the record of level 2 takes no time
    EXPECT_EQ(building->GetLevel(), 1);
    EXPECT_FALSE(building->IsComplete());
    // Persons are hidden once for each level taken away, so the count reaches 2 when the building
    // is gone.
    EXPECT_EQ(building->hidden, 1);
    EXPECT_EQ(Count(E_RESOURCE_WOOD), 0);
    // The level change is presented as a raise is: the sounds and the trophy.
    EXPECT_EQ(Played("game_build_complete"), 1);
    EXPECT_EQ(Played("building_complete_test"), 1);
    EXPECT_EQ(Trophy("trophy_17"), 1);
    EXPECT_EQ(building->GetConfigKey(), "building_food_1");
    // Compares addresses: the building must point at the configuration's own record for the lower
    // level and not keep the one for level 2.
    EXPECT_EQ(building->GetConfig(), &CObjectsConfig::GetInstance().GetRecord("building_food_1"));

    building->Take(); // two seconds at level 1
    world.Play(2.1f);
    EXPECT_EQ(building->GetLevel(), 0);
    EXPECT_EQ(building->hidden, 2);
    EXPECT_EQ(Trophy("trophy_17"), 2);
}

// The record asks for 2 seconds. One second before the cancel and 1.1 after it are enough only if
// the first second was kept; starting over would leave the level at 1.
TEST_F(BuildingBaseTest, AWorkCancelledHalfwayKeepsItsTime)
{
    CCountingBuilding* building = Counting(1);
    building->Take();
    world.Play(1.0f);
    building->ResetWork();
    EXPECT_FALSE(building->IsWorking());
    EXPECT_FALSE(building->IsInWork());
    EXPECT_TRUE(building->GetProgressBar()->IsVisible()); // the production's bar again
    EXPECT_TRUE(building->GetCatchTouch());
    // Cancelling also releases the hold on production: the timer goes from CYCLE_HELD to 0, since
    // the building is at level 1 and no product was waiting.
    EXPECT_NEAR(building->GetProductionTimer(), 0.0f, 0.001f);
    EXPECT_NEAR(building->GetWorkTime(), 1.0f, 0.03f);
    building->Take();
    world.Play(1.1f);
    EXPECT_EQ(building->GetLevel(), 2);
}

// Work and production share one progress bar. Cancelling work on a built building hands the bar
// back to production, but at level 0 there is no production to show, and the timer rests at 0.
TEST_F(BuildingBaseTest, ABuildCancelledHalfwayShowsNoProductionBar)
{
    // Nothing is produced before the building stands: the bar stays hidden.
    CCountingBuilding* building = Counting(0);
    building->Take();
    world.Play(1.0f);
    ASSERT_TRUE(building->GetProgressBar()->IsVisible()); // the work's bar
    building->ResetWork();
    EXPECT_FALSE(building->GetProgressBar()->IsVisible());
    EXPECT_NEAR(building->GetProductionTimer(), 0.0f, 0.001f);
    world.Play(PRODUCTION + 1.0f);
    EXPECT_FALSE(building->GetProgressBar()->IsVisible());
    EXPECT_EQ(building->produced, 0);
}

// The marks change by themselves when the resources change. ShowReady refreshes them by hand, and
// its flag decides whether becoming ready is announced.
TEST_F(BuildingBaseTest, ReadyMarksFollowTheNeedsOfTheNextLevel)
{
    CCountingBuilding* building = Counting(1); // the next level costs 10 wood
    TVZ::tarvel::ui::CImageWidget* ready = building->GetReadyIcon();
    TVZ::tarvel::ui::CImageWidget* unready = building->GetUnreadyIcon();
    building->ShowReady(true);
    EXPECT_TRUE(unready->IsVisible());
    EXPECT_FALSE(ready->IsVisible());
    EXPECT_EQ(ready->GetTextureName(), CBaseBuilding::BUILD_READY_ICON); // set at Init, level pictures on a change

    world.sounds.clear();
    // Exactly the 10 wood needed, so the boundary itself counts as ready.
    world.Scene().GetResources().Add(E_RESOURCE_WOOD, 10); // refreshes the marks with effects
    EXPECT_TRUE(ready->IsVisible());
    EXPECT_FALSE(unready->IsVisible());
    EXPECT_EQ(Played("game_building_ready"), 1);
    EXPECT_EQ(building->GetReadyEffect()->GetLiveCount(), 200);
    // Staying ready is not news.
    world.Scene().GetResources().Add(E_RESOURCE_WOOD, 1);
    EXPECT_EQ(Played("game_building_ready"), 1);
    // The pulse: up to 0.9, back to 0.65.
    world.Play(0.2f, 0.01f);
    EXPECT_NEAR(ready->GetScale().x, 0.9f, 0.02f);
    world.Play(0.2f, 0.01f);
    EXPECT_NEAR(ready->GetScale().x, CBaseBuilding::ICON_SCALE, 0.01f);

    // Takes the 10 + 1 wood added above, so the need is unmet again and the marks swap back.
    world.Scene().GetResources().Spend(E_RESOURCE_WOOD, 11);
    EXPECT_TRUE(unready->IsVisible());
    world.sounds.clear();
    building->ShowReady(false);
    // The wood now suffices, but the refresh is made without effects, so the mark appears and no
    // sound is played.
    world.Scene().GetResources().Init(0, 10, 0, 0, 0);
    building->ShowReady(false);
    EXPECT_TRUE(ready->IsVisible());
    EXPECT_EQ(Played("game_building_ready"), 0);

    // A hidden building shows neither mark, although its needs are still met.
    building->SetVisible(false);
    building->ShowReady(true);
    EXPECT_FALSE(ready->IsVisible());
    EXPECT_FALSE(unready->IsVisible());
}

TEST_F(BuildingBaseTest, ACompleteBuildingShowsNoMarks)
{
    // Every resource is plentiful, so the marks can be missing only because no level is left to
    // build.
    world.Scene().GetResources().Init(100, 100, 100, 100, 100);
    CCountingBuilding* building = Counting(2);
    building->ShowReady(true);
    EXPECT_FALSE(building->GetReadyIcon()->IsVisible());
    EXPECT_FALSE(building->GetUnreadyIcon()->IsVisible());
}

// The pictures follow the level in both directions: build pictures at level 0, upgrade pictures
// above it, and build pictures again once the building is lowered to 0.
TEST_F(BuildingBaseTest, TheMarksTakeTheUpgradePicturesOnceBuilt)
{
    CCountingBuilding* building = Counting(0);
    building->SetLevel(1, false);
    EXPECT_EQ(building->GetReadyIcon()->GetTextureName(), CBaseBuilding::UPGRADE_READY_ICON);
    EXPECT_EQ(building->GetUnreadyIcon()->GetTextureName(), CBaseBuilding::UPGRADE_UNREADY_ICON);
    building->SetLevel(0, true);
    EXPECT_EQ(building->GetReadyIcon()->GetTextureName(), CBaseBuilding::BUILD_READY_ICON);
    EXPECT_EQ(building->GetUnreadyIcon()->GetTextureName(), CBaseBuilding::BUILD_UNREADY_ICON);
}

// The marks hang in the scene's arrow container and not under the building, so their place must be
// worked out from it and they must be removed along with it.
TEST_F(BuildingBaseTest, TheMarksStandBesideTheBuildingAndBob)
{
    struct SCase
    {
        const char* type;
        bool flipped;
        float dx;
    };
    // "building_food_*" bounds: -60 to 60; "building_main_*": -80 to 70.
    const SCase cases[] = {
        {"building_food", false, 50.0f},
        {"building_food", true, 50.0f},
        {"building_main", false, -70.0f},
        {"building_main", true, 60.0f},
    };
    for (const SCase& c : cases)
    {
        // Point 2 lies at x = 200, the base of the positions expected below.
        auto* building = Build<CBaseBuilding>(c.type, 2, 1, c.flipped ? "flip=\"true\"" : "");
        ASSERT_NE(building, nullptr) << c.type;
        TVZ::tarvel::ui::CImageWidget* ready = building->GetReadyIcon();
        EXPECT_EQ(ready->GetParent(), world.Scene().GetArrowContainer()) << c.type;
        EXPECT_EQ(building->GetUnreadyIcon()->GetParent(), world.Scene().GetArrowContainer());
        EXPECT_FLOAT_EQ(ready->GetPosition().x, 200.0f + c.dx) << c.type << " " << c.flipped;
        EXPECT_FLOAT_EQ(ready->GetScale().x, CBaseBuilding::ICON_SCALE);
        // Up by 10 in 0.9 s, then down again.
        const float y = ready->GetPosition().y;
        world.Play(0.9f, 0.01f);
        EXPECT_NEAR(ready->GetPosition().y, y - 10.0f, 0.2f);
        world.Play(0.9f, 0.01f);
        EXPECT_NEAR(ready->GetPosition().y, y, 0.2f);
        building->Destroy();
        GameWorld::Purge();
        // The marks went with the building.
        EXPECT_TRUE(world.Scene().GetArrowContainer()->GetChildren().empty() ||
                    std::none_of(world.Scene().GetArrowContainer()->GetChildren().begin(),
                                 world.Scene().GetArrowContainer()->GetChildren().end(),
                                 [](auto* child) { return !child->IsDestroyed(); }));
    }
}

TEST_F(BuildingBaseTest, TheInformationLineTellsWhatTheBuildingWillGive)
{
    CInfoPanel& panel = world.Panel();
    CCountingBuilding* building = Counting(1);
    // Level 1 gives 10 food and level 2 gives 20. The last line must announce the coming 20, not
    // the present 10.
    building->FillInfoPanel(panel);
    EXPECT_EQ(panel.GetCaption(), "building_food_1");
    const auto& lines = panel.GetLines();
    EXPECT_EQ(lines[0].kind, E_INFO_LINE_NEED);
    EXPECT_EQ(lines[1].kind, E_INFO_LINE_GIVES);
    EXPECT_EQ(lines[2].kind, E_INFO_LINE_WILL_GIVE);
    EXPECT_EQ(lines[2].key, "game_object_description_will_give");
    ASSERT_EQ(lines[2].items.size(), 1u);
    EXPECT_EQ(lines[2].items[0], std::make_pair(std::string("food"), 20));

    CCountingBuilding* complete = Counting(2);
    complete->FillInfoPanel(panel);
    // With no level to come, the needs and the future gain drop out. What the building gives moves
    // up to the first line, and the next line is hidden.
    EXPECT_EQ(lines[0].kind, E_INFO_LINE_GIVES);
    EXPECT_EQ(lines[0].key, "info_panel_gives");
    ASSERT_EQ(lines[0].items.size(), 1u);
    EXPECT_EQ(lines[0].items[0], std::make_pair(std::string("food"), 20));
    EXPECT_FALSE(lines[1].visible);
}

TEST_F(BuildingBaseTest, LevelFileAttributesAreReadCheckedAndWritten)
{
    ConsoleCapture console;
    // A hexadecimal level is accepted and read as 2 without an error.
    CCountingBuilding* building = Counting("0x2", "product_x=\"-20.5\" product_y=\"35\"");
    EXPECT_EQ(building->GetLevel(), 2);
    EXPECT_TRUE(building->IsComplete());
    EXPECT_EQ(building->GetProductPosition(), Vector(-20.5f, 35.0f));
    EXPECT_FALSE(console.HasErrors());

    pugi::xml_document document;
    pugi::xml_node node = document.append_child("object");
    building->Save(node);
    std::vector<std::string> names;
    for (const pugi::xml_attribute& attribute : node.attributes())
        names.emplace_back(attribute.name());
    const std::vector<std::string> expected = {"flip",  "init",  "click", "before_take", "hit",
                                               "after_take", "store", "level", "product_x",   "product_y"};
    // Compares order as well as names: the building's own attributes, from the level on, follow
    // the ones shared by path objects.
    EXPECT_EQ(names, expected);
    EXPECT_STREQ(node.attribute("level").value(), "2");
    EXPECT_STREQ(node.attribute("product_x").value(), "-20.5");

    // Levels beyond the records are kept within them.
    CCountingBuilding* beyond = Counting("7");
    // 7 is brought down to 2 and -3 up to 0. Each correction reports one error, which makes the
    // two counted at the end.
    EXPECT_EQ(beyond->GetLevel(), 2);
    EXPECT_EQ(beyond->GetConfigKey(), "building_food_2");
    CCountingBuilding* below = Counting("-3");
    EXPECT_EQ(below->GetLevel(), 0);
    EXPECT_EQ(console.ErrorCount(), 2);
}

// The key is still put together from type and level, so the building loads and can be asked for
// it; the missing record shows only as an error on the console.
TEST_F(BuildingBaseTest, ABuildingWithoutARecordIsReported)
{
    ConsoleCapture console;
    auto* building = Create<CCountingBuilding>();
    world.Place(building, R"(<object type="building_nowhere" x="300" y="0" point="3" level="1"/>)");
    EXPECT_TRUE(console.HasErrors());
    EXPECT_EQ(building->GetConfigKey(), "building_nowhere_1");
    EXPECT_FALSE(building->OnClick()); // no worker: refused, nothing breaks
}

TEST_F(BuildingBaseTest, AHitSoundsLikeARepair)
{
    CCountingBuilding* building = Counting(1);
    building->OnHit();
    EXPECT_EQ(Played("game_hit_repair"), 1);
}
