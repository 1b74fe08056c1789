// The buildings that change the level's cast: the warrior building brings the companion, the
// master building the master (one of each at most), and the guard tower raids the player's
// buildings until the companion takes it.
#include "BuildingFixture.h"
#include "ConsoleCapture.h"
#include "ListEnds.h"

#include "objects/PersonSpotObject.h"
#include "objects/buildings/GuardTowerBuilding.h"
#include "objects/buildings/MainBuilding.h"
#include "objects/buildings/MasterBuilding.h"
#include "objects/buildings/WarriorBuilding.h"
#include "persons/Companion.h"
#include "persons/Guard.h"
#include "persons/Master.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"

#include <memory>

using TVZ::Vector;
using namespace buildings_test;

namespace
{
// The records with a fight against a guard that costs three food, and a factory that takes six
// seconds to dismantle.
std::string RaidRecords()
{
    std::string records = RECORDS;
    const std::string slow = R"(id="building_food_1" take_time="6")";
    records.replace(records.find(R"(id="building_food_1" take_time="2")"), slow.size(), slow);
    records.insert(records.rfind("</objects>"),
                   R"(<object id="guardian" take_time="1"><size x="60" y="90"/><progress_bar x="0" y="-70"/>
    <needs><need id="food" count="3"/></needs></object>
)");
    return records;
}

class CastBuildingsTest : public BuildingFixture
{
protected:
    void TearDown() override
    {
        BuildingFixture::TearDown();
        CGuardTowerBuilding::ClearRaidTargets();
    }

    // Frames of the scene with the order queue's dispatch before each, as the game scene runs it.
    void PlayWithOrders(float seconds, float step = 0.05f)
    {
        for (float t = 0.0f; t + step * 0.5f < seconds; t += step)
        {
            CGameActionManager::GetInstance().Update(step);
            world.Play(step, step);
        }
    }

    // A tower on the house point, the companion's barracks built at the east end and a factory
    // next to it, with five food in store: the tower's guard is dismantling the factory.
    struct SRaid
    {
        CCompanion* companion = nullptr;
        CGuard* guard = nullptr;
        CBaseBuilding* food = nullptr;
    };
    SRaid StartRaid()
    {
        world.LoadObjects(RaidRecords());
        world.Scene().SetPaused(false); // the level has started: guards walk
        world.Scene().GetResources().Add(E_RESOURCE_FOOD, 5);
        auto* tower = Build<CGuardTowerBuilding>("building_guard_tower", 0, 0);
        auto* barracks = Build<CWarriorBuilding>("building_warrior", 5, 0);
        SRaid raid;
        raid.food = Build<CBaseBuilding>("building_food", 4, 1);
        raid.guard = tower->GetGuard();
        barracks->Take();
        PlayWithOrders(2.1f);
        raid.companion = world.Field().GetPersons().GetCompanion();
        // The raid starts after thirty-five seconds; four hundred units at eighty a second.
        PlayWithOrders(38.3f);
        return raid;
    }

    template <class T>
    int CountInLayer()
    {
        int count = 0;
        for (TVZ::tarvel::ui::CBaseWidget* child : world.Layer().GetChildren())
            count += dynamic_cast<T*>(child) && !child->IsDestroyed() ? 1 : 0;
        return count;
    }
};
} // namespace

TEST_F(CastBuildingsTest, AWarriorBuildingBuiltInPlayBringsTheCompanion)
{
    world.SetLargerEdition(true);
    auto* barracks = Build<CWarriorBuilding>("building_warrior", 3, 0);
    ASSERT_NE(barracks, nullptr);
    EXPECT_EQ(barracks->GetBuildingKind(), E_BUILDING_WARRIOR);
    EXPECT_EQ(barracks->GetMaxLevel(), 1);
    EXPECT_EQ(world.Field().GetPersons().GetCompanion(), nullptr);
    barracks->Take(); // two seconds
    world.Play(2.1f);
    EXPECT_EQ(barracks->GetLevel(), 1);
    CCompanion* companion = world.Field().GetPersons().GetCompanion();
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(companion->GetParent(), &world.Layer());
    EXPECT_EQ(companion->GetCurrentPoint(), 3);
    EXPECT_EQ(companion->GetHome(), world.Field().FindPoint(3));
    EXPECT_EQ(companion->GetPosition(), Vector(300, 0));
    EXPECT_FALSE(companion->IsVisible()); // he lives in the building
    EXPECT_FALSE(companion->IsAlwaysVisible());
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_AT_HOME);
    EXPECT_EQ(world.Field().GetWarriorPoint(), world.Field().FindPoint(3));
    EXPECT_EQ(Played("building_complete_companion"), 1);
    EXPECT_EQ(Trophy("trophy_17"), 1);

    // A second warrior building keeps the one companion of the level.
    auto* second = Build<CWarriorBuilding>("building_warrior", 5, 0);
    second->Take();
    world.Play(2.1f);
    EXPECT_EQ(world.Field().GetPersons().GetCompanion(), companion);
    EXPECT_EQ(CountInLayer<CCompanion>(), 1);
    EXPECT_EQ(world.Field().GetWarriorPoint(), world.Field().FindPoint(5));
}

TEST_F(CastBuildingsTest, AWarriorBuildingLoadedBuiltBringsNoCompanion)
{
    auto* barracks = Build<CWarriorBuilding>("building_warrior", 3, 1);
    EXPECT_TRUE(barracks->IsComplete());
    EXPECT_EQ(world.Field().GetPersons().GetCompanion(), nullptr);
}

TEST_F(CastBuildingsTest, TheMasterStandsAtABuiltWorkshopAndHidesInANewOne)
{
    auto* built = Build<CMasterBuilding>("building_master", 3, 1);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetBuildingKind(), E_BUILDING_MASTER);
    CMaster* master = world.Field().GetPersons().GetMaster();
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(master->IsVisible());
    EXPECT_TRUE(master->IsAlwaysVisible());
    EXPECT_EQ(master->GetTask(), CMaster::TASK_AT_HOME);
    EXPECT_EQ(master->GetCurrentPoint(), 3);
    EXPECT_EQ(world.Field().GetMasterPoint(), world.Field().FindPoint(3));
    EXPECT_EQ(master->GetLayer(), 0);
    EXPECT_EQ(master->GetColor().GetA(), 255u);
}

TEST_F(CastBuildingsTest, ABuiltWorkshopOnARoadSegmentHasTheMasterAtThePointItGetsThere)
{
    world.UseOwnLevels();
    world.WriteData("xml/levels/1/scene.xml", R"(<scene><object type="container" tag="300"/></scene>)");
    world.WriteData("xml/levels/1/path.xml", R"(<points>
  <point id="0" x="0" y="0"><neighbours><neighbour id="1"/></neighbours></point>
  <point id="1" x="200" y="0"><neighbours><neighbour id="0"/></neighbours></point>
</points>
<objects><object type="building_master" x="50" y="0" p1="0" p2="1" percent="0.25" level="1"/></objects>)");
    ConsoleCapture console;
    world.Field().Clear();
    world.Field().LoadLevel(1, false);
    EXPECT_FALSE(console.HasErrors());
    ASSERT_EQ(world.Field().GetObjects().size(), 1u);
    SGamePoint* point = world.Field().GetObjects()[0]->GetPoint();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->id, 2);
    CMaster* master = world.Field().GetPersons().GetMaster();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->GetCurrentPoint(), 2);
    EXPECT_EQ(master->GetHome(), point);
    EXPECT_EQ(master->GetPosition(), Vector(50, 0));
    EXPECT_TRUE(master->IsVisible());
    EXPECT_TRUE(master->IsAlwaysVisible());
    EXPECT_EQ(world.Field().GetMasterPoint(), point);
    EXPECT_EQ(master->GetParent(), world.Field().GetObjectsLayer());
}

TEST_F(CastBuildingsTest, AWorkshopBuiltInPlayBringsTheMasterHidden)
{
    auto* workshop = Build<CMasterBuilding>("building_master", 4, 0);
    workshop->Take();
    world.Play(2.1f);
    CMaster* master = world.Field().GetPersons().GetMaster();
    ASSERT_NE(master, nullptr);
    EXPECT_FALSE(master->IsVisible());
    EXPECT_FALSE(master->IsAlwaysVisible());
    EXPECT_EQ(master->GetHome(), world.Field().FindPoint(4));
    EXPECT_EQ(Played("building_complete_master"), 1);
}

TEST_F(CastBuildingsTest, ARaidAndARebuildLeaveOneMaster)
{
    auto* workshop = Build<CMasterBuilding>("building_master", 3, 1);
    CMaster* master = world.Field().GetPersons().GetMaster();
    ASSERT_NE(master, nullptr);
    // A tower guard dismantles it...
    workshop->SetDismantling(true);
    workshop->Take(); // "building_master_1" takes 2 s
    world.Play(2.1f);
    ASSERT_EQ(workshop->GetLevel(), 0);
    workshop->SetDismantling(false);
    // ... and the workers build it again.
    workshop->Take();
    world.Play(2.1f);
    ASSERT_EQ(workshop->GetLevel(), 1);
    EXPECT_EQ(world.Field().GetPersons().GetMaster(), master);
    EXPECT_EQ(CountInLayer<CMaster>(), 1);
}

TEST_F(CastBuildingsTest, TheGuardTowerKeepsItsGuardHiddenAtHome)
{
    auto* tower = Build<CGuardTowerBuilding>("building_guard_tower", 0, 0);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->GetBuildingKind(), E_BUILDING_GUARD_TOWER);
    EXPECT_EQ(tower->GetRaidInterval(), 35.0f);
    CGuard* guard = tower->GetGuard();
    ASSERT_NE(guard, nullptr);
    EXPECT_FALSE(guard->IsVisible());
    EXPECT_EQ(guard->GetTowerFlag(), 1);
    EXPECT_FALSE(guard->HasVisionCone());
    EXPECT_EQ(guard->GetSpeed(), 80.0f);
    EXPECT_EQ(guard->GetCurrentPoint(), 0);
    EXPECT_EQ(guard->GetHome(), world.Field().FindPoint(0));
    EXPECT_EQ(guard->GetParent(), &world.Layer());
    const std::vector<CPerson*> guards = world.Field().GetPersons().GetGuards();
    ASSERT_EQ(guards.size(), 1u);
    EXPECT_EQ(guards[0], guard);
    EXPECT_FALSE(world.Field().GetPersons().IsGuardOnRoad());
}

TEST_F(CastBuildingsTest, OnlyThePlayersBuiltBuildingsFarFromTheTowerAreRaided)
{
    auto* tower = Build<CGuardTowerBuilding>("building_guard_tower", 0, 0);
    AddWorkers(1, 1);
    struct SCase
    {
        const char* type;
        int point;
        int level;
        const char* condition; // "", "ordered", "worked_on", "claimed"
        bool raidable;
    };
    const SCase cases[] = {
        {"building_food", 3, 1, "", true},
        {"building_master", 3, 1, "", true},
        {"building_funicular", 3, 1, "", true},
        {"building_main", 3, 1, "", false},
        {"building_warrior", 3, 1, "", false},
        {"building_guard_tower", 3, 1, "", false},
        {"building_food", 3, 0, "", false},
        {"building_food", 1, 1, "", false}, // a route of two points from the tower
        {"building_food", 2, 1, "", true},  // three points
        {"building_food", 3, 1, "ordered", false},
        {"building_food", 3, 1, "worked_on", false},
        {"building_food", 3, 1, "claimed", false},
    };
    for (const SCase& c : cases)
    {
        auto* building = Build<CBaseBuilding>(c.type, c.point, c.level);
        ASSERT_NE(building, nullptr) << c.type;
        const std::string condition = c.condition;
        auto action = std::make_shared<SGameAction>();
        action->object.Reset(building);
        if (condition == "ordered")
            CGameActionManager::GetInstance().QueueAction(action);
        if (condition == "worked_on")
            world.Field().GetPersons().GetWorkers()[0]->SetAction(action, true);
        if (condition == "claimed")
            CGuardTowerBuilding::AddRaidTarget(building);
        EXPECT_EQ(tower->IsRaidable(building), c.raidable) << c.type << " on " << c.point << " at " << c.level << " "
                                                            << condition;
        CGameActionManager::GetInstance().Clear();
        world.Field().GetPersons().GetWorkers()[0]->SetAction(nullptr, true);
        CGuardTowerBuilding::ClearRaidTargets();
    }
    // A worker who is out of sight (inside a building) does not protect it.
    auto* food = Build<CBaseBuilding>("building_food", 4, 1);
    auto action = std::make_shared<SGameAction>();
    action->object.Reset(food);
    world.Field().GetPersons().GetWorkers()[0]->SetAction(action, true);
    world.Field().GetPersons().GetWorkers()[0]->SetVisible(false);
    EXPECT_TRUE(tower->IsRaidable(food));
}

TEST_F(CastBuildingsTest, EveryThirtyFiveSecondsAtHomeTheGuardGoesOnARaid)
{
    auto* tower = Build<CGuardTowerBuilding>("building_guard_tower", 0, 0);
    Build<CBaseBuilding>("building_main", 2, 1);     // never a target
    auto* far = Build<CBaseBuilding>("building_food", 4, 1);
    auto* farther = Build<CBaseBuilding>("building_wood", 5, 1);
    CGuard* guard = tower->GetGuard();
    world.Play(34.9f, 0.05f);
    EXPECT_FALSE(guard->IsVisible());
    EXPECT_NEAR(tower->GetRaidTimer(), 34.9f, 0.06f);
    world.Play(0.2f, 0.05f);
    // The first building of the list that may be raided.
    EXPECT_TRUE(guard->IsVisible());
    EXPECT_EQ(guard->GetColor().GetA(), 255u);
    EXPECT_EQ(guard->GetTask(), 1);
    EXPECT_EQ(guard->GetTargetObject(), far);
    EXPECT_TRUE(CGuardTowerBuilding::IsRaidTarget(far));
    EXPECT_FALSE(CGuardTowerBuilding::IsRaidTarget(farther));
    EXPECT_TRUE(guard->RouteContains(4));
    EXPECT_EQ(First(guard->GetRoute()), 0);
    EXPECT_TRUE(world.Field().GetPersons().IsGuardOnRoad());
    EXPECT_EQ(std::count_if(world.sounds.begin(), world.sounds.end(),
                            [](const std::string& s) { return s == "person_guard_1" || s == "person_guard_2"; }),
              1);

    // While he is out no time counts towards the next raid.
    world.Play(40.0f, 0.05f);
    EXPECT_EQ(tower->GetRaidTimer(), 0.0f);
    // Back home (hidden), the next raid goes to the next building free of raids.
    guard->SetVisible(false);
    world.Play(35.05f, 0.05f);
    EXPECT_TRUE(guard->IsVisible());
    EXPECT_EQ(guard->GetTargetObject(), farther);
}

TEST_F(CastBuildingsTest, ATransparentGuardCountsAsHome)
{
    auto* tower = Build<CGuardTowerBuilding>("building_guard_tower", 0, 0);
    Build<CBaseBuilding>("building_food", 4, 1);
    CGuard* guard = tower->GetGuard();
    guard->SetVisible(true);
    guard->SetOpacity(0.0f);
    world.Play(35.1f, 0.05f);
    EXPECT_EQ(guard->GetColor().GetA(), 255u);
    EXPECT_EQ(guard->GetTask(), 1);
}

TEST_F(CastBuildingsTest, OnlyAHiddenOrFullyTransparentGuardIsHome)
{
    // At home the time to the next raid runs; out (seen at all) it does not.
    const struct
    {
        bool visible;
        float alpha;
        bool home;
    } cases[] = {
        {false, 255.0f, true}, {true, 0.0f, true},  {true, 1.0f, false},
        {true, 30.0f, false},  {true, 50.0f, false}, {true, 51.0f, false}, {true, 255.0f, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "visible " << c.visible << ", alpha " << c.alpha);
        auto* tower = Build<CGuardTowerBuilding>("building_guard_tower", 0, 0);
        CGuard* guard = tower->GetGuard();
        guard->SetVisible(c.visible);
        guard->SetOpacity(c.alpha);
        ASSERT_EQ(guard->GetColor().GetA(), static_cast<unsigned>(c.alpha));
        world.Play(1.0f, 0.05f);
        EXPECT_NEAR(tower->GetRaidTimer(), c.home ? 1.0f : 0.0f, 0.06f);
    }
}

TEST_F(CastBuildingsTest, EveryRaidSetsOutFromTheTower)
{
    world.Scene().SetPaused(false); // the level has started: guards walk
    auto* tower = Build<CGuardTowerBuilding>("building_guard_tower", 0, 0);
    auto* food = Build<CBaseBuilding>("building_food", 4, 1);
    auto* wood = Build<CBaseBuilding>("building_wood", 2, 1);
    CGuard* guard = tower->GetGuard();
    PlayWithOrders(35.1f);
    ASSERT_EQ(guard->GetTargetObject(), food);
    // Four hundred units, two seconds of dismantling: he vanishes at the factory, on point 4.
    PlayWithOrders(7.5f);
    ASSERT_EQ(food->GetLevel(), 0);
    ASSERT_EQ(guard->GetColor().GetA(), 0u);
    ASSERT_EQ(guard->GetCurrentPoint(), 4);
    for (int i = 0; i < 800 && guard->GetTargetObject() != wood; ++i)
        PlayWithOrders(0.05f);
    ASSERT_EQ(guard->GetTargetObject(), wood);
    // The second raid starts at the tower again.
    EXPECT_EQ(First(guard->GetRoute()), 0);
    EXPECT_LT(guard->GetPosition().x, 10.0f);
    EXPECT_EQ(guard->GetColor().GetA(), 255u);
}

TEST_F(CastBuildingsTest, WithNothingToRaidTheTowerWaitsAnotherInterval)
{
    auto* tower = Build<CGuardTowerBuilding>("building_guard_tower", 0, 0);
    world.Play(35.1f, 0.05f);
    EXPECT_FALSE(tower->GetGuard()->IsVisible());
    EXPECT_LT(tower->GetRaidTimer(), 0.2f);
}

TEST_F(CastBuildingsTest, ATakenTowerRaidsNoMore)
{
    auto* tower = Build<CGuardTowerBuilding>("building_guard_tower", 0, 1);
    Build<CBaseBuilding>("building_food", 4, 1);
    EXPECT_FALSE(tower->OnClick());
    world.Play(100.0f, 0.1f);
    EXPECT_FALSE(tower->GetGuard()->IsVisible());
    EXPECT_TRUE(CGuardTowerBuilding::GetRaidTargets().empty());
}

TEST_F(CastBuildingsTest, TheCompanionTakesTheTower)
{
    auto* tower = Build<CGuardTowerBuilding>("building_guard_tower", 0, 0);
    // Without a companion on the level the order is refused.
    EXPECT_FALSE(tower->OnClick());
    auto* barracks = Build<CWarriorBuilding>("building_warrior", 3, 0);
    barracks->Take();
    world.Play(2.1f);
    ASSERT_NE(world.Field().GetPersons().GetCompanion(), nullptr);
    EXPECT_TRUE(tower->OnClick());
    const auto& actions = CGameActionManager::GetInstance().GetActions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions.front()->kind, E_ACTION_COMPANION_TOWER);
    EXPECT_EQ(actions.front()->performer, E_PERFORMER_COMPANION);
    // His work raises the tower: no sound of its own.
    world.sounds.clear();
    tower->Take();
    world.Play(2.1f);
    EXPECT_EQ(tower->GetLevel(), 1);
    EXPECT_EQ(world.sounds, std::vector<std::string>{"game_build_complete"});
}


TEST_F(CastBuildingsTest, ARaidTakesALevelAndTheGuardReturnsUnseen)
{
    world.LoadObjects(RaidRecords());
    world.Scene().SetPaused(false); // the level has started: guards walk
    auto* tower = Build<CGuardTowerBuilding>("building_guard_tower", 0, 0);
    auto* food = Build<CBaseBuilding>("building_food", 4, 1);
    CGuard* guard = tower->GetGuard();
    PlayWithOrders(35.1f);
    ASSERT_EQ(guard->GetTargetObject(), food);
    // Four hundred units at eighty a second; then he dismantles.
    PlayWithOrders(5.2f);
    EXPECT_TRUE(guard->IsWorking());
    EXPECT_TRUE(food->IsDismantling());
    EXPECT_EQ(food->GetLevel(), 1);
    PlayWithOrders(6.0f);
    EXPECT_EQ(food->GetLevel(), 0);
    EXPECT_FALSE(food->IsDismantling());
    EXPECT_FALSE(guard->IsWorking());
    EXPECT_EQ(guard->GetTask(), CGuard::TASK_NONE);
    EXPECT_FALSE(CGuardTowerBuilding::IsRaidTarget(food));
    EXPECT_EQ(guard->GetColor().GetA(), 0u);
    EXPECT_FALSE(world.Field().GetPersons().IsGuardOnRoad());
    // The building he lowered is not raided again until it is rebuilt; nothing else is there.
    PlayWithOrders(36.0f, 0.1f);
    EXPECT_EQ(guard->GetColor().GetA(), 0u);
    EXPECT_EQ(food->GetLevel(), 0);
}

TEST_F(CastBuildingsTest, TheCompanionsFightStopsTheDismantlingAndTheBuildingKeepsItsLevel)
{
    const SRaid raid = StartRaid();
    CCompanion* companion = raid.companion;
    CGuard* guard = raid.guard;
    CBaseBuilding* food = raid.food;
    ASSERT_NE(companion, nullptr);
    ASSERT_TRUE(food->IsDismantling());
    ASSERT_TRUE(food->IsWorking());

    // A click on the guard sends the companion; the fight is paid at once.
    CBasePathObject* spot = guard->GetSpot();
    ASSERT_NE(spot, nullptr);
    ASSERT_TRUE(spot->GetCatchTouch());
    EXPECT_TRUE(spot->OnClick());
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 2);
    for (int i = 0; i < 200 && companion->GetTask() != CCompanion::TASK_FIGHT_GUARD; ++i)
        PlayWithOrders(0.05f);
    ASSERT_EQ(companion->GetTask(), CCompanion::TASK_FIGHT_GUARD);
    // The dismantling stops at once: the building keeps its level and may be worked on again.
    EXPECT_FALSE(guard->IsWorking());
    EXPECT_FALSE(food->IsDismantling());
    EXPECT_FALSE(food->IsWorking());
    EXPECT_EQ(food->GetLevel(), 1);

    PlayWithOrders(1.5f);
    EXPECT_EQ(guard->GetColor().GetA(), 0u);
    EXPECT_FALSE(CGuardTowerBuilding::IsRaidTarget(food));
    EXPECT_TRUE(companion->IsFree());
    // The fight was carried out: nothing comes back, and the building stays whole.
    PlayWithOrders(10.0f);
    EXPECT_EQ(food->GetLevel(), 1);
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 2);
}

TEST_F(CastBuildingsTest, AFightOrderStillWaitingWhenTheRaidEndsIsCancelledAndRefunded)
{
    world.Player().SetMode(GAME_MODE_RELAXED);
    const SRaid raid = StartRaid();
    CCompanion* companion = raid.companion;
    CGuard* guard = raid.guard;
    CBaseBuilding* food = raid.food;
    ASSERT_NE(companion, nullptr);
    ASSERT_TRUE(food->IsDismantling());
    // The companion is busy elsewhere: the order waits in the queue, paid.
    companion->SetFree(false);
    ASSERT_TRUE(guard->GetSpot()->OnClick());
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 2);
    PlayWithOrders(6.5f);
    EXPECT_EQ(food->GetLevel(), 0);
    EXPECT_EQ(guard->GetColor().GetA(), 0u);
    // The guard is gone: his order leaves the queue and what it paid comes back.
    EXPECT_FALSE(CGameActionManager::GetInstance().HasAction(guard->GetSpot()));
    EXPECT_EQ(Count(E_RESOURCE_FOOD), 5);
    EXPECT_FALSE(guard->GetSpot()->GetCatchTouch());
}
