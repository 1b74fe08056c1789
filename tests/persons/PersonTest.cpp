// Persons: directions, routes, states, pauses and step scripts; the walk along routes with the
// time carried from segment to segment, point types, zero-length segments and speed factors;
// the first forms of the other persons.
#include "ConsoleCapture.h"
#include "GameWorld.h"
#include "../level/LevelFixture.h"

#include "persons/Guard.h"
#include "persons/Master.h"
#include "persons/Person.h"
#include "persons/orders/GameAction.h"
#include "play/GameBonusManager.h"
#include "play/GameBoosterManager.h"
#include "script/LuaBinder.h"
#include "script/LuaManager.h"
#include "ui/WidgetRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
// A person that notes its state changes and the points it reached.
class CNotingPerson : public CPerson
{
public:
    std::vector<int> states;
    int reached = 0;
    void OnStateChanged() override { states.push_back(GetState()); }
    void OnPointReached() override { ++reached; }
};

// A line of points 100 apart along x: 0 - 1 - 2, and a point 3 that no road reaches.
class PersonField : public ::testing::Test
{
protected:
    void SetUp() override
    {
        level.AddPoints(4);
        level.AddEdges("0-1 1-2");
        person.Init();
    }

    CField& Field() { return level.Field(); }

    fixtures::CLevelField level;
    CNotingPerson person;
};
} // namespace

TEST(Person, DirectionSectors)
{
    struct Case
    {
        TVZ::Vector to;
        int index;
    };
    const Case cases[] = {{{0, -10}, 0}, {{10, -10}, 1}, {{10, 0}, 2}, {{10, 10}, 3},
                          {{0, 10}, 4},  {{-10, 10}, 5}, {{-10, 0}, 6}, {{-10, -10}, 7},
                          {{1, -100}, 0}, {{-1, -100}, 0}, {{0, 0}, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(CPerson::GetDirectionIndex(TVZ::Vector(), c.to), c.index) << c.to.x << "," << c.to.y;
}

TEST(Person, InitialState)
{
    CPerson person;
    person.Init();
    EXPECT_EQ(person.GetState(), CPerson::STATE_STANDING);
    EXPECT_EQ(person.GetCurrentPoint(), -1);
    EXPECT_EQ(person.GetSpeed(), 50.0f);
    EXPECT_EQ(person.GetPersonType(), CPerson::PERSON_BASE);
    EXPECT_EQ(person.GetHome(), nullptr);
    EXPECT_FALSE(person.IsPaused());
    EXPECT_TRUE(person.HasSpeedModifiers());
}

TEST_F(PersonField, PlaceAtPointStandsOnTheWaypoint)
{
    person.PlaceAtPoint(2);
    EXPECT_EQ(person.GetCurrentPoint(), 2);
    EXPECT_EQ(person.GetPosition(), TVZ::Vector(200, 0));
}

TEST_F(PersonField, GoToWalksTheFoundRouteToItsEnd)
{
    person.PlaceAtPoint(0);
    person.GoTo(2, 1.5f);
    EXPECT_EQ(person.GetRoute(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(person.GetTargetPoint(), 2);
    EXPECT_EQ(person.GetState(), CPerson::STATE_WALKING);
    EXPECT_EQ(person.GetDirection(), 2);
    EXPECT_EQ(person.GetSpeedFactor(), 1.5f);
    EXPECT_TRUE(person.RouteContains(1));
    EXPECT_FALSE(person.RouteContains(3));
    person.Update(1.0f); // 50 of the 100 units to point 1
    EXPECT_FLOAT_EQ(person.GetPosition().x, 50.0f);
    person.Update(2.5f); // past point 1: the time left over goes to the next segment
    EXPECT_FLOAT_EQ(person.GetPosition().x, 100.0f);
    EXPECT_EQ(person.GetCurrentPoint(), 1);
    EXPECT_EQ(person.GetFromPoint(), Field().FindPoint(1));
    EXPECT_EQ(person.GetToPoint(), Field().FindPoint(2));
    EXPECT_EQ(person.reached, 1);
    person.Update(0.5f);
    EXPECT_FLOAT_EQ(person.GetPosition().x, 200.0f);
    EXPECT_EQ(person.GetCurrentPoint(), 2);
    EXPECT_EQ(person.GetState(), CPerson::STATE_STANDING);
    EXPECT_EQ(person.states, (std::vector<int>{CPerson::STATE_WALKING, CPerson::STATE_STANDING}));
}

TEST_F(PersonField, GoToWhereNoRoadLeadsGoesBackOntoItsRoadFirstThenStraightOn)
{
    // Beside the road, by point 1 (where an idle worker or the hero stands after a job).
    person.PlaceAtPoint(1);
    person.SetPosition(TVZ::Vector(130, 40));
    person.GoTo(3);
    EXPECT_EQ(person.GetRoute(), (std::vector<int>{1, 3}));
    EXPECT_EQ(person.GetState(), CPerson::STATE_WALKING);
    person.Update(0.5f); // 25 of the 50 units back to point 1
    EXPECT_NEAR(person.GetPosition().x, 115.0f, 0.01f);
    EXPECT_NEAR(person.GetPosition().y, 20.0f, 0.01f);
    person.Update(0.5f);
    EXPECT_EQ(person.GetPosition(), TVZ::Vector(100, 0));
    person.Update(10.0f);
    EXPECT_FLOAT_EQ(person.GetPosition().x, 300.0f);
    EXPECT_EQ(person.GetCurrentPoint(), 3);
    EXPECT_EQ(person.GetState(), CPerson::STATE_STANDING);

    // A person that stands on no point yet walks the route of the target twice.
    CNotingPerson fresh;
    fresh.Init();
    fresh.GoTo(3);
    EXPECT_EQ(fresh.GetRoute(), (std::vector<int>{3, 3}));
}

TEST_F(PersonField, GoToPastAnObstacleFollowsTheRoadItBars)
{
    // 4 at (200, 100), below 2: the road 0 - 1 - 2 - 4 with an obstacle on 1.
    Field().AddPoint(TVZ::Vector(200, 100));
    level.AddEdges("2-4");
    level.AddObject(1);
    person.PlaceAtPoint(0);
    person.GoTo(4);
    EXPECT_EQ(person.GetRoute(), (std::vector<int>{0, 1, 2, 4}));
    // Along the road: on the line of 0 to 2, then straight down to 4; never across the grass.
    for (int frame = 0; frame < 500 && person.GetState() == CPerson::STATE_WALKING; ++frame)
    {
        person.Update(0.02f);
        const TVZ::Vector at = person.GetPosition();
        EXPECT_TRUE(at.y == 0.0f || at.x == 200.0f) << at.x << "," << at.y;
    }
    EXPECT_EQ(person.GetCurrentPoint(), 4);
    EXPECT_EQ(person.GetPosition(), TVZ::Vector(200, 100));
}

TEST_F(PersonField, AShortRouteChangesStateTwiceAtOnce)
{
    person.FollowRoute({1});
    EXPECT_EQ(person.states, (std::vector<int>{CPerson::STATE_WALKING, CPerson::STATE_STANDING}));
    person.states.clear();
    person.FollowRoute({});
    EXPECT_EQ(person.states, (std::vector<int>{CPerson::STATE_WALKING, CPerson::STATE_STANDING}));
}

TEST_F(PersonField, APausedPersonDoesNotMove)
{
    person.PlaceAtPoint(0);
    person.GoTo(2);
    person.SetPaused(true);
    person.Update(1.0f);
    EXPECT_EQ(person.GetPosition().x, 0.0f);
    person.SetPaused(false);
    person.Update(1.0f);
    EXPECT_FLOAT_EQ(person.GetPosition().x, 50.0f);
}

TEST_F(PersonField, StepScriptsRunOnReachingAPointUnlessSkipped)
{
    TVZ::CLuaManager& lua = TVZ::CLuaManager::GetInstance();
    lua.Shutdown();
    lua.Init();
    ConsoleCapture console;
    lua.RunWithThis(nullptr, "steps = 0");
    Field().FindPoint(1)->stepS = "steps = steps + 1";
    person.PlaceAtPoint(0);
    person.GoTo(2);
    person.Update(2.0f); // reaches point 1
    lua_getglobal(lua.GetState(), "steps");
    EXPECT_EQ(lua_tointeger(lua.GetState(), -1), 1);
    lua_pop(lua.GetState(), 1);
    EXPECT_FALSE(console.HasErrors());
    lua.Shutdown();
}

TEST_F(PersonField, ResetForgetsTheRouteAndThePointsOfTheLevel)
{
    person.PlaceAtPoint(0);
    person.SetHome(Field().FindPoint(0));
    person.GoTo(2);
    person.SetPaused(true);
    person.Reset();
    EXPECT_EQ(person.GetState(), CPerson::STATE_STANDING);
    EXPECT_TRUE(person.GetRoute().empty());
    EXPECT_FALSE(person.IsPaused());
    EXPECT_EQ(person.GetHome(), nullptr);
    EXPECT_EQ(person.GetFromPoint(), nullptr);
}

TEST(Worker, ActiveWhileItsTaskCodeIsNotZero)
{
    CWorker worker;
    worker.Init();
    EXPECT_EQ(worker.GetPersonType(), CPerson::PERSON_WORKER);
    EXPECT_EQ(worker.GetSpeed(), 230.0f);
    EXPECT_TRUE(worker.IsActive());
    EXPECT_TRUE(worker.IsFree());
    worker.SetActive(false);
    EXPECT_EQ(worker.GetTask(), CWorker::TASK_NONE);
    EXPECT_FALSE(worker.IsActive());
    worker.SetActive(true);
    EXPECT_EQ(worker.GetTask(), CWorker::TASK_AT_HOME);
    worker.SetTask(CWorker::TASK_GO_HOME);
    worker.SetActive(true); // a busy worker keeps its task
    EXPECT_EQ(worker.GetTask(), CWorker::TASK_GO_HOME);
}

TEST(Worker, ResetSendsItHomeHiddenAndFree)
{
    CWorker worker;
    worker.Init();
    worker.SetFree(false);
    worker.SetTask(12);
    TVZ::Color faded;
    faded.SetA(10);
    worker.SetColor(faded, true);
    worker.Reset();
    EXPECT_FALSE(worker.IsVisible());
    EXPECT_EQ(worker.GetColor().GetA(), 255u);
    EXPECT_TRUE(worker.IsFree());
    EXPECT_EQ(worker.GetTask(), CWorker::TASK_AT_HOME);
    EXPECT_EQ(worker.GetAction(), nullptr);
}

TEST(Worker, AnOrderTakenWithoutTheEmitterNotesTheObjectsKey)
{
    CWorker worker;
    worker.Init();
    CBasePathObject pile;
    pile.SetResourceId("resource_wood");
    auto order = std::make_shared<SGameAction>();
    order->object.Reset(&pile);
    worker.SetAction(order, true);
    EXPECT_EQ(worker.GetAction(), order);
    EXPECT_TRUE(worker.GetRecordedKey().empty());
    worker.SetAction(order, false);
    EXPECT_EQ(worker.GetRecordedKey(), "resource_wood");
    worker.SetAction(nullptr, false);
    EXPECT_EQ(worker.GetAction(), nullptr);
    EXPECT_EQ(worker.GetRecordedKey(), "resource_wood");
}

TEST(Master, SetAnimationShowsOneAnimationAtATime)
{
    CMaster master;
    master.Init();
    EXPECT_EQ(master.GetPersonType(), CPerson::PERSON_MASTER);
    TVZ::tarvel::ui::CBaseWidget idle;
    TVZ::tarvel::ui::CBaseWidget walk;
    idle.SetVisible(false);
    master.SetAnimation(&idle);
    EXPECT_TRUE(idle.IsVisible());
    EXPECT_EQ(idle.GetParent(), &master);
    master.SetAnimation(&walk);
    EXPECT_FALSE(idle.IsVisible());
    EXPECT_TRUE(idle.IsDisabled());
    EXPECT_EQ(idle.GetParent(), nullptr);
    EXPECT_EQ(walk.GetParent(), &master);
    EXPECT_EQ(master.GetCurrentAnimation(), &walk);
    master.RemoveChild(&walk);
}

TEST(Guard, TowerModeIsFasterAndBlind)
{
    CGuard guard;
    guard.Init();
    EXPECT_EQ(guard.GetSpeed(), 20.0f);
    EXPECT_FALSE(guard.HasSpeedModifiers());
    EXPECT_TRUE(guard.HasVisionCone());
    guard.SetTowerMode();
    EXPECT_EQ(guard.GetSpeed(), 80.0f);
    EXPECT_EQ(guard.GetAnimationSpeed(), 4.0f);
    EXPECT_FALSE(guard.HasVisionCone());
}

// --- movement along routes --------------------------------------------------------------------------

namespace
{
// A person that writes down its hooks in the order they came.
class CTracingPerson : public CPerson
{
public:
    std::vector<std::string> trace;
    float speedAtType4 = 0.0f;
    void OnStateChanged() override { trace.push_back("state " + std::to_string(GetState())); }
    void OnPointReached() override { trace.push_back("reached"); }
    void OnDirectionChanged(int direction) override { trace.push_back("direction " + std::to_string(direction)); }
    void OnPointTypeChanged(int type) override
    {
        trace.push_back("type " + std::to_string(type));
        if (type == 4)
            SetSpeed(speedAtType4);
    }
    void OnMove(const TVZ::Vector& position) override
    {
        EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y));
    }
};

// Points along x at 0, 10, 20 and 100 (and a point 4 below 100 at y = 100), with step scripts
// that note their point in g_Steps.
class Movement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world.AddPoints({TVZ::Vector(0, 0), TVZ::Vector(10, 0), TVZ::Vector(20, 0), TVZ::Vector(100, 0),
                         TVZ::Vector(100, 100)});
        world.Join({{0, 1}, {1, 2}, {2, 3}, {3, 4}});
        for (int i = 0; i < 5; ++i)
            world.Field().FindPoint(i)->stepS = "g_Steps = (g_Steps or '') .. '" + std::to_string(i) + ";'";
        person = TVZ::tarvel::Create<CTracingPerson>();
        world.Layer().AddChild(person);
        person->PlaceAtPoint(0);
    }
    std::string Steps() { return GameWorld::LuaGlobal("g_Steps"); }

    GameWorld world;
    CTracingPerson* person = nullptr;
};
} // namespace

TEST_F(Movement, ALongFramePassesShortSegmentsAndCarriesTheRestOver)
{
    person->SetSpeed(1000.0f);
    person->FollowRoute({0, 1, 2, 3});
    EXPECT_EQ(person->trace, (std::vector<std::string>{"state 1", "direction 2"}));
    person->trace.clear();
    person->Update(0.04f); // 40 units: past points 1 and 2
    EXPECT_EQ(Steps(), "0;1;2;");
    EXPECT_EQ(person->GetCurrentPoint(), 2);
    // The point reached is told once for the frame; the direction did not change.
    EXPECT_EQ(person->trace, (std::vector<std::string>{"reached"}));
    // The frame ended at point 1; the 20 units left over show from the next frame on.
    EXPECT_FLOAT_EQ(person->GetPosition().x, 10.0f);
    person->Update(0.0f);
    EXPECT_FLOAT_EQ(person->GetPosition().x, 40.0f);
    person->Update(0.1f);
    EXPECT_FLOAT_EQ(person->GetPosition().x, 100.0f);
    EXPECT_EQ(person->GetState(), CPerson::STATE_STANDING);
    EXPECT_EQ(Steps(), "0;1;2;3;");
}

TEST_F(Movement, EveryRouteAnnouncesItsFirstDirectionAlsoWhenItDoesNotChange)
{
    person->SetSpeed(1000.0f);
    person->FollowRoute({0, 1, 2});
    person->Update(1.0f);
    ASSERT_EQ(person->GetState(), CPerson::STATE_STANDING);
    ASSERT_EQ(person->GetDirection(), 2);
    person->trace.clear();
    // On along +x again: the subclass hears the direction, so that it can leave a standing figure.
    person->FollowRoute({2, 3, 4});
    EXPECT_EQ(person->trace, (std::vector<std::string>{"state 1", "direction 2"}));
    EXPECT_EQ(person->GetDirection(), 2);
}

TEST_F(Movement, AFrameLongerThanTheRestOfTheRouteEndsOnItsLastPoint)
{
    person->SetSpeed(1000.0f);
    person->FollowRoute({0, 1, 2, 3});
    person->Update(0.0f);
    person->Update(0.5f); // 500 units: the 100 of the route and more
    EXPECT_EQ(person->GetState(), CPerson::STATE_STANDING);
    EXPECT_EQ(person->GetPosition(), TVZ::Vector(100, 0));
    EXPECT_EQ(person->GetCurrentPoint(), 3);
}

TEST_F(Movement, ASpeedSetAtAPointOfAnotherTypeAppliesToTheSegmentFromIt)
{
    world.Field().FindPoint(2)->type = 4;
    world.Field().FindPoint(3)->type = 5; // the route's last point: never reported
    person->speedAtType4 = 800.0f;
    person->SetSpeed(100.0f);
    person->FollowRoute({0, 1, 2, 3});
    person->Update(0.2f); // 20 units at 100
    EXPECT_FLOAT_EQ(person->GetSpeed(), 800.0f);
    person->Update(0.1f); // the 80 units from point 2 at 800
    EXPECT_FLOAT_EQ(person->GetPosition().x, 100.0f);
    EXPECT_EQ(std::count(person->trace.begin(), person->trace.end(), "type 4"), 1);
    EXPECT_EQ(std::count(person->trace.begin(), person->trace.end(), "type 5"), 0);
    // Walked on from, the finish point's type is reported.
    person->trace.clear();
    person->FollowRoute({3, 4});
    person->Update(0.0f);
    EXPECT_EQ(std::count(person->trace.begin(), person->trace.end(), "type 5"), 1);
    EXPECT_EQ(std::count(person->trace.begin(), person->trace.end(), "direction 4"), 1);
}

TEST_F(Movement, AStepScriptThatSendsThePersonElsewhereTakesEffect)
{
    world.Field().FindPoint(1)->stepS = "g_Steps = (g_Steps or '') .. '1;' this:GoToPoint(4)";
    // The script's call: a person method registered for the test.
    TVZ::CLuaManager::GetInstance().Register([](TVZ::script::CLuaBinder& binder) {
        binder.Class<CPerson>("CPerson").Method("GoToPoint", [](CPerson& who, int id) { who.GoTo(id); });
    });
    person->SetSpeed(100.0f);
    person->FollowRoute({0, 1, 0});
    person->Update(0.1f); // point 1: the walk back is replaced by the walk to point 4
    EXPECT_EQ(person->GetRoute(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(person->GetTargetPoint(), 4);
    person->Update(5.0f);
    EXPECT_EQ(person->GetPosition(), TVZ::Vector(100, 100));
    // Point 1's script does not run again as the new walk sets off from point 1.
    EXPECT_EQ(Steps(), "0;1;2;3;4;");
}

TEST_F(Movement, ZeroLengthSegmentsAreSkippedOrWalkedInNoTime)
{
    world.AddPoints({TVZ::Vector(10, 0)}); // point 5 on point 1's place
    world.Join({{1, 5}, {5, 2}});
    person->SetSpeed(100.0f);
    person->FollowRoute({0, 1, 5, 2});
    person->Update(0.15f); // past 1 and the zero-length 1 -> 5
    person->Update(0.0f);
    EXPECT_FLOAT_EQ(person->GetPosition().x, 15.0f);
    EXPECT_EQ(person->GetToPoint(), world.Field().FindPoint(2));
    // A two-point route of no length, with a frame of no time: no NaN, done in that frame.
    person->PlaceAtPoint(1);
    person->FollowRoute({1, 5});
    person->Update(0.0f);
    person->Update(0.0f);
    EXPECT_EQ(person->GetState(), CPerson::STATE_STANDING);
    EXPECT_EQ(person->GetPosition(), TVZ::Vector(10, 0));
}

TEST_F(Movement, AStraightWalkHasNoPointEvents)
{
    person->SetSpeed(100.0f);
    person->WalkStraightTo(TVZ::Vector(30, 40, 0));
    EXPECT_EQ(person->GetState(), CPerson::STATE_WALKING);
    person->Update(0.25f);
    EXPECT_FLOAT_EQ(person->GetPosition().x, 15.0f);
    EXPECT_FLOAT_EQ(person->GetPosition().y, 20.0f);
    person->Update(0.5f);
    EXPECT_EQ(person->GetState(), CPerson::STATE_STANDING);
    EXPECT_EQ(person->GetPosition(), TVZ::Vector(30, 40));
    EXPECT_EQ(person->trace, (std::vector<std::string>{"state 1", "state 2"}));
    EXPECT_EQ(Steps(), "");
}

TEST_F(Movement, NextStepWithSkipRunsNoStepScript)
{
    person->SetSpeed(100.0f);
    person->FollowRoute({0, 1, 2});
    EXPECT_EQ(Steps(), "0;");
    person->SetPaused(true);
    person->NextStep(true); // as the funicular puts a person down at point 1
    EXPECT_EQ(person->GetCurrentPoint(), 1);
    EXPECT_EQ(Steps(), "0;");
    person->SetPaused(false);
    person->Update(1.0f);
    EXPECT_EQ(Steps(), "0;2;");
}

TEST_F(Movement, TheWalkingBonusAndTheShoesSpeedUpAPersonWithSpeedModifiers)
{
    CGameBonusManager::SBonusMarker* walk = CGameBonusManager::GetInstance().GetMarker(CGameBonusManager::KIND_WALK);
    walk->state = CGameBonusManager::STATE_WORKING;
    walk->effect = 2.0f;
    CGameBoosterManager::SBooster shoes;
    shoes.id = "shoes";
    shoes.unlocked = true;
    shoes.worn = true;
    shoes.effect = 1.5f;
    world.Boosters().AddBooster(shoes);
    const struct
    {
        bool modifiers;
        float x; // after 0.1 s at 100 a second
    } cases[] = {{true, 30.0f}, {false, 10.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.modifiers);
        person->PlaceAtPoint(0);
        person->SetSpeedModifiers(c.modifiers);
        person->SetSpeed(100.0f);
        person->FollowRoute({0, 3});
        person->Update(0.1f);
        person->Update(0.0f);
        EXPECT_FLOAT_EQ(person->GetPosition().x, c.x);
    }
    walk->state = CGameBonusManager::STATE_OFF;
}
