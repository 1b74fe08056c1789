// The funicular: a road block until the master repairs it; then rides in its ten wagons between
// its two road points, the waits between rides, a ride with every wagon in use, and the scripts'
// funicular records.
#include "BuildingFixture.h"
#include "ConsoleCapture.h"

#include "editor/SceneEditor.h"
#include "objects/buildings/FunicularBuilding.h"
#include "objects/buildings/FunicularPoints.h"
#include "persons/Person.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "play/api/GameLuaHelper.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"

#include <memory>

using TVZ::Vector;
using TVZ::tarvel::Create;
using namespace buildings_test;

namespace
{
// Runs the funicular on the fixture's straight road, where point n stands at x = 100 * n, and
// checks what a player would see after given stretches of played time. Most tests build it on
// point 2, already repaired, put a walker on one end and call Start by hand; the last two go
// through the named records that scripts fill in. Wagons have to exist before a ride can use one,
// so tests with a repaired funicular call CreateWagons first or let the script do it. The records,
// the order queue and the Lua globals are shared by the whole program, not held by the test.
class FunicularTest : public BuildingFixture
{
protected:
    // A repaired funicular on point 2.
    CFunicularBuilding* Repaired() { return Build<CFunicularBuilding>("building_funicular", 2, 1); }

    // A person standing on a point, walking to another.
    CPerson* Walker(int from, int to)
    {
        // The person is placed before GoTo because the route starts at the point he stands on. He
        // does not move until the world is played, so a ride can be started while he is still on
        // that point.
        auto* person = Create<CPerson>();
        world.Layer().AddChild(person);
        person->PlaceAtPoint(from);
        person->GoTo(to);
        return person;
    }

    // The point must exist, as the result of the search is used without a check.
    Vector At(int point) { return world.Field().FindPoint(point)->position; }

    // Counts the wagons not marked free. A wagon is taken as soon as Start accepts the person,
    // even if the ride still has to wait, and is given back shortly after he gets off.
    int WagonsInUse(const CFunicularBuilding* funicular)
    {
        int used = 0;
        for (const auto& wagon : funicular->GetWagons())
            used += wagon.free ? 0 : 1;
        return used;
    }
};
} // namespace

// The road has no way round point 2, so the block is seen as an empty route from 0 to 4, and the
// same search succeeds once the level is 1.
TEST_F(FunicularTest, AnUnrepairedFunicularBarsTheRoad)
{
    auto* funicular = Build<CFunicularBuilding>("building_funicular", 2, 0);
    ASSERT_NE(funicular, nullptr);
    // The funicular has no kind of its own, so code that looks for it cannot go by the building
    // kind.
    EXPECT_EQ(funicular->GetBuildingKind(), E_BUILDING_PLAIN);
    EXPECT_TRUE(funicular->IsBlocking());
    EXPECT_TRUE(world.Field().FindRoute(0, 4).empty());
    EXPECT_EQ(world.Field().GetFirstBlocker(), funicular);
    funicular->Take(); // the master's repair: two seconds
    world.Play(2.6f); // and the new look's fade
    EXPECT_EQ(funicular->GetLevel(), 1);
    EXPECT_FALSE(funicular->IsBlocking());
    EXPECT_EQ(world.Field().FindRoute(0, 4), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Played("level_35_funicular_repair"), 1);
    // Its picture ignores the image set.
    EXPECT_EQ(funicular->GetCurrentLook()->GetTextureName(), "images/elements/common/funicular/level_1.png");
}

// A click only queues an order, and only when a master is there and the funicular is still broken.
// All three cases are tried in turn.
TEST_F(FunicularTest, TheMasterRepairsIt)
{
    auto* funicular = Build<CFunicularBuilding>("building_funicular", 2, 0);
    EXPECT_FALSE(funicular->OnClick()); // no master on the level
    // A master building that is built at level 1 brings its master at once, so no time has to be
    // played here.
    Build<CBaseBuilding>("building_master", 4, 1);
    ASSERT_NE(world.Field().GetPersons().GetMaster(), nullptr);
    EXPECT_TRUE(funicular->OnClick());
    const auto& actions = CGameActionManager::GetInstance().GetActions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions.front()->kind, E_ACTION_MASTER_REPAIR);
    EXPECT_EQ(actions.front()->performer, E_PERFORMER_MASTER);
    // The queue is emptied so that the waiting repair order cannot be the reason why the repaired
    // funicular refuses the click below.
    CGameActionManager::GetInstance().Clear();
    EXPECT_FALSE(Repaired()->OnClick());
}

// A broken funicular makes its wagons when it is built, a repaired one only on CreateWagons. The
// overlay exists in both cases and just follows the level in being shown.
TEST_F(FunicularTest, ItsWagonsWaitHiddenInTheLevelAndTheOverlayComesWithTheRepair)
{
    auto* broken = Build<CFunicularBuilding>("building_funicular", 2, 0);
    EXPECT_TRUE(broken->AreWagonsCreated());
    for (const auto& wagon : broken->GetWagons())
    {
        TVZ::tarvel::ui::CImageWidget* picture = wagon.picture.Get();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(wagon.free);
        EXPECT_FALSE(picture->IsVisible());
        EXPECT_EQ(picture->GetColor().GetA(), 0u);
        EXPECT_EQ(picture->GetParent(), &world.Layer());
        EXPECT_EQ(picture->GetTextureName(), CFunicularBuilding::WAGON_PICTURE);
    }
    TVZ::tarvel::ui::CImageWidget* overlay = broken->GetOverlay();
    EXPECT_EQ(overlay->GetParent(), &world.Layer());
    EXPECT_EQ(overlay->GetLayer(), broken->GetLayer() + 50);
    EXPECT_EQ(overlay->GetPosition(), broken->GetPosition());
    EXPECT_FALSE(overlay->IsVisible());
    broken->Take();
    world.Play(2.5f);
    EXPECT_TRUE(overlay->IsVisible());
    EXPECT_EQ(overlay->GetColor().GetA(), 255u);
    // Asking again makes no second set.
    const TVZ::tarvel::ui::CImageWidget* first = broken->GetWagons()[0].picture.Get();
    // The picture's address is compared before and after, so a second set put in place of the
    // first would be noticed too.
    broken->CreateWagons();
    EXPECT_EQ(broken->GetWagons()[0].picture.Get(), first);

    // One repaired already has none until the scripts ask; its overlay shows.
    CFunicularBuilding* repaired = Repaired();
    EXPECT_FALSE(repaired->AreWagonsCreated());
    EXPECT_TRUE(repaired->GetOverlay()->IsVisible());
    repaired->CreateWagons();
    EXPECT_TRUE(repaired->AreWagonsCreated());
}

// One ride from point 1 to point 2, followed by the clock: boarding, halfway, arrival, and the
// walk on to point 5.
TEST_F(FunicularTest, ARideCarriesThePersonToTheOtherEndAtFiftyUnitsASecond)
{
    CFunicularBuilding* funicular = Repaired();
    funicular->CreateWagons();
    CPerson* person = Walker(1, 5);
    // This script would set a global if the person stepped on point 2 in the normal way. The
    // global staying unset shows that getting off the wagon does not count as a step.
    world.Field().FindPoint(2)->stepS = "g_SteppedOnTheEnd = true";
    // Sounds from the set-up are dropped so that the count below covers the ride alone.
    world.sounds.clear();
    funicular->Start(At(1), At(2), 2, person);
    EXPECT_TRUE(person->IsPaused());
    EXPECT_EQ(WagonsInUse(funicular), 1);
    TVZ::tarvel::ui::CImageWidget* wagon = funicular->GetWagons()[0].picture.Get();
    EXPECT_EQ(wagon->GetPosition(), At(1));
    EXPECT_EQ(funicular->GetLayerOffset(), 0); // the end is not lower on the screen
    EXPECT_EQ(Played("level_35_funicular"), 1);
    EXPECT_NEAR(funicular->GetCountdown(), CFunicularBuilding::RIDE_GAP, 0.001f);

    world.Play(0.2f, 0.01f);
    EXPECT_EQ(person->GetColor().GetA(), 0u); // gone into the wagon
    EXPECT_TRUE(wagon->IsVisible());
    world.Play(0.8f, 0.01f);
    // One second in all has passed, at 50 units a second: 100 + 50 = 150.
    EXPECT_NEAR(wagon->GetPosition().x, 150.0f, 1.0f);
    // Only the wagon moves during the ride. The person stays on his starting point, unseen and
    // paused, until the wagon arrives.
    EXPECT_EQ(person->GetCurrentPoint(), 1);
    EXPECT_EQ(person->GetPosition(), At(1));
    // 100 units take 2 s; the person gets off and walks on without the point's script.
    world.Play(1.05f, 0.01f);
    EXPECT_FALSE(person->IsPaused());
    EXPECT_EQ(person->GetCurrentPoint(), 2);
    EXPECT_EQ(person->GetLayer(), 0);
    EXPECT_EQ(GameWorld::LuaGlobal("g_SteppedOnTheEnd"), "");
    world.Play(0.5f, 0.01f);
    EXPECT_GE(person->GetColor().GetA(), 254u); // the tween's last step rounds down
    // The wagon is free again only after the person has got off and faded in, not at the moment of
    // arrival.
    EXPECT_EQ(WagonsInUse(funicular), 0);
    // Reaching point 5 shows that the pause kept the rest of his route.
    world.Play(7.0f);
    EXPECT_EQ(person->GetCurrentPoint(), 5);
}

// Start looks for the given end, point 2, in the person's route. A refused ride takes no wagon and
// starts no countdown, so it does not hold up the next rider.
TEST_F(FunicularTest, APersonWhoseRouteDoesNotCrossItRidesNot)
{
    CFunicularBuilding* funicular = Repaired();
    funicular->CreateWagons();
    CPerson* person = Walker(1, 0);
    funicular->Start(At(1), At(2), 2, person);
    EXPECT_FALSE(person->IsPaused());
    EXPECT_EQ(WagonsInUse(funicular), 0);
    EXPECT_EQ(funicular->GetCountdown(), 0.0f);
}

// Times from the first start: the second ride is asked for at 0.5 s, sets off at about 0.95 s and
// takes 2 s. At 2.4 s only the first person is across, at 3.1 s both are.
TEST_F(FunicularTest, ARideStartedSoonAfterAnotherWaitsForIt)
{
    CFunicularBuilding* funicular = Repaired();
    funicular->CreateWagons();
    CPerson* first = Walker(1, 5);
    funicular->Start(At(1), At(2), 2, first);
    world.Play(0.5f, 0.01f);
    CPerson* second = Walker(1, 5);
    funicular->Start(At(1), At(2), 2, second);
    TVZ::tarvel::ui::CImageWidget* wagon = funicular->GetWagons()[1].picture.Get();
    // The second rider has the second wagon, because the first is still on its way.
    world.Play(0.4f, 0.01f);
    EXPECT_EQ(wagon->GetColor().GetA(), 0u); // still waiting (about 0.45 s)
    world.Play(0.2f, 0.01f);
    EXPECT_GT(wagon->GetColor().GetA(), 0u);
    // The second person arrives half a second and the wait later than the first (at 2.95 s).
    world.Play(1.3f, 0.01f);
    EXPECT_EQ(first->GetCurrentPoint(), 2);
    EXPECT_EQ(second->GetCurrentPoint(), 1);
    world.Play(0.7f, 0.01f);
    EXPECT_EQ(second->GetCurrentPoint(), 2);
}

// All riders start at the same moment, and the last finds no free wagon. This is reported as an
// error, yet he has to cross like the others and must not stay paused or invisible.
TEST_F(FunicularTest, EleventhRiderCrossesWithoutAWagon)
{
    ConsoleCapture console;
    CFunicularBuilding* funicular = Repaired();
    funicular->CreateWagons();
    std::vector<CPerson*> riders;
    for (int i = 0; i < CFunicularBuilding::WAGON_COUNT + 1; ++i)
    {
        riders.push_back(Walker(1, 3));
        funicular->Start(At(1), At(2), 2, riders.back());
    }
    EXPECT_EQ(WagonsInUse(funicular), CFunicularBuilding::WAGON_COUNT);
    EXPECT_TRUE(console.HasErrors());
    // This is enough for one wait and one ride of 2 s. The waits of riders who start together
    // therefore do not add up, or the later ones would still be on point 1.
    world.Play(3.5f);
    for (CPerson* rider : riders)
    {
        EXPECT_FALSE(rider->IsPaused());
        // Their goal is point 3, so those who got off early may have walked past point 2 already.
        EXPECT_GE(rider->GetCurrentPoint(), 2);
        EXPECT_GE(rider->GetColor().GetA(), 254u);
    }
    EXPECT_EQ(WagonsInUse(funicular), 0);
}

// The added point gets id 6, 200 units below point 2, so the ride takes 4 s. The extra layer
// offset is used only when the end is lower on the screen, and only for the first half.
TEST_F(FunicularTest, AWagonGoingDownIsDrawnInFrontOfTheRoad)
{
    world.AddPoints({Vector(200, 200)});
    world.Join({{2, 6}});
    CFunicularBuilding* funicular = Repaired();
    funicular->CreateWagons();
    CPerson* person = Walker(2, 6);
    funicular->Start(At(2), At(6), 6, person);
    EXPECT_EQ(funicular->GetLayerOffset(), CFunicularBuilding::LOWER_OFFSET);
    TVZ::tarvel::ui::CImageWidget* wagon = funicular->GetWagons()[0].picture.Get();
    world.Play(1.0f, 0.01f);
    // After 1 s the wagon is at about y = 50, which gives a layer of about 100.
    EXPECT_EQ(wagon->GetLayer(), static_cast<int>(50.0f + wagon->GetPosition().y));
    // Halfway through the 4 s ride the offset switches, not before.
    world.Play(0.9f, 0.01f);
    EXPECT_EQ(funicular->GetLayerOffset(), CFunicularBuilding::LOWER_OFFSET);
    EXPECT_EQ(wagon->GetLayer(), static_cast<int>(50.0f + wagon->GetPosition().y));
    world.Play(0.2f, 0.01f);
    EXPECT_EQ(funicular->GetLayerOffset(), 0);
    // After 2.1 s, at about y = 105, the offset is gone and the layer is y alone.
    EXPECT_EQ(wagon->GetLayer(), static_cast<int>(wagon->GetPosition().y));
}

TEST_F(FunicularTest, TheLevelEditorTogglesItAndGetsNoWagons)
{
    // The editor has to exist before the funicular is built: without it, the same broken building
    // would make its wagons right away.
    auto editor = std::make_unique<CSceneEditor>();
    auto* funicular = Build<CFunicularBuilding>("building_funicular", 2, 0);
    EXPECT_FALSE(funicular->AreWagonsCreated());
    funicular->ToggleLevel();
    EXPECT_EQ(funicular->GetLevel(), 1);
    EXPECT_EQ(funicular->GetCurrentLook()->GetTextureName(), "images/elements/common/funicular/level_1.png");
    funicular->ToggleLevel();
    EXPECT_EQ(funicular->GetLevel(), 0);
    EXPECT_EQ(funicular->GetCurrentLook()->GetTextureName(), "images/elements/common/funicular/level_0.png");
}

// The script fills one record field by field and starts rides by person only. The record is found
// by the point he stands on, so the stroller on point 3 gets no ride and causes no error.
TEST_F(FunicularTest, ScriptsDescribeTheFunicularAndStartRides)
{
    ConsoleCapture console;
    CFunicularBuilding* funicular = Repaired();
    CPerson* rider = Walker(1, 5);
    CPerson* stroller = Walker(3, 5);
    TVZ::CLuaManager& lua = TVZ::CLuaManager::GetInstance();
    // What the level's scripts are given: the building, its two points, the persons.
    lua.RunWithThisAs(static_cast<CBasePathObject*>(funicular), "g_Funicular = this");
    lua.RunWithThisAs(world.Field().FindPoint(1), "g_P1 = this");
    lua.RunWithThisAs(world.Field().FindPoint(2), "g_P2 = this");
    lua.RunWithThisAs(rider, "g_Rider = this");
    lua.RunWithThisAs(stroller, "g_Stroller = this");
    lua.RunWithThis(nullptr, R"(
        g_GameHelper:InitFuniculars(g_Funicular)
        g_GameHelper:CreateFunicularPoint("cable")
        local record = g_GameHelper:GetFunicularPoint("cable")
        record.building = g_Funicular
        record.p1 = g_P1
        record.p2 = g_P2
        record.p1Pos = Vector(100, 0)
        record.p2Pos = Vector(200, 0)
        g_Same = g_GameHelper:GetFunicularPoint("cable").p2Pos.x
        g_Cast = g_GameHelper:ToMarket(g_Funicular) == g_Funicular
        g_GameHelper:ToMarket(g_Funicular):AddItemToQueue(1)
        g_GameHelper:StartFunicular(g_Stroller)
        g_GameHelper:StartFunicular(g_Rider)
    )");
    EXPECT_EQ(CFunicularPoints::GetInstance().GetCount(), 1u);
    // The value is read through a second lookup by name, which shows that the script wrote to the
    // stored record and not to a copy.
    EXPECT_EQ(GameWorld::LuaGlobal("g_Same"), "200");
    EXPECT_EQ(GameWorld::LuaGlobal("g_Cast"), "true");
    EXPECT_TRUE(funicular->AreWagonsCreated());
    EXPECT_TRUE(rider->IsPaused());
    EXPECT_FALSE(stroller->IsPaused());
    // The rides come after the refused market call in the script, so that error does not stop the
    // rest of it.
    EXPECT_EQ(WagonsInUse(funicular), 1);
    // The one error: the funicular is no market (the cast hands it on, its market call refuses).
    EXPECT_EQ(console.ErrorCount(), 1);
    world.Play(2.5f, 0.01f);
    EXPECT_EQ(rider->GetCurrentPoint(), 2);

    // A new level forgets the records; one a script kept stays harmless.
    lua.RunWithThis(nullptr, R"(g_Kept = g_GameHelper:GetFunicularPoint("cable"))");
    // The reset also empties the record the script still holds: its building reads as nil, and
    // writing to it does no harm.
    CGameLuaHelper::GetInstance().ResetForLevel();
    EXPECT_EQ(CFunicularPoints::GetInstance().GetCount(), 0u);
    lua.RunWithThis(nullptr, R"(g_Kept.p1Pos = Vector(1, 2); g_Empty = g_Kept.building == nil)");
    EXPECT_EQ(GameWorld::LuaGlobal("g_Empty"), "true");
}

// Each pass leaves out one thing a ride needs. The person stands on p1, so the record does match
// him, and the ride is refused with an error before he is paused.
TEST_F(FunicularTest, ARecordWithoutBothEndsOrItsFunicularStartsNoRide)
{
    CFunicularBuilding* funicular = Repaired();
    funicular->CreateWagons();
    CPerson* person = Walker(1, 5);
    struct SCase
    {
        bool building;
        bool otherEnd;
    };
    for (const SCase& c : {SCase{true, false}, SCase{false, true}})
    {
        ConsoleCapture console;
        CFunicularPoints& records = CFunicularPoints::GetInstance();
        records.Create("cable");
        CFunicularPoint* record = records.Get("cable");
        // The three fields are set anew in each pass, so the second does not depend on what the
        // first left.
        record->building = c.building ? funicular : nullptr;
        record->p1 = world.Field().FindPoint(1);
        record->p2 = c.otherEnd ? world.Field().FindPoint(2) : nullptr;
        EXPECT_FALSE(records.StartRide(person));
        EXPECT_TRUE(console.HasErrors());
        EXPECT_FALSE(person->IsPaused());
        EXPECT_EQ(WagonsInUse(funicular), 0);
    }
    // A person on neither end is left alone, without a word.
    ConsoleCapture console;
    // The record left by the loop still has no building, but nothing is reported for this person:
    // whether he stands on an end is checked first.
    CPerson* stroller = Walker(4, 5);
    EXPECT_FALSE(CFunicularPoints::GetInstance().StartRide(stroller));
    EXPECT_FALSE(console.HasErrors());
    // The records outlive the test, so they are cleared for the tests that follow.
    CFunicularPoints::GetInstance().Clear();
}
