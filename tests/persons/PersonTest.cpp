#include "ConsoleCapture.h"
#include "../level/LevelFixture.h"

#include "persons/Guard.h"
#include "persons/Master.h"
#include "persons/Person.h"
#include "persons/orders/GameAction.h"
#include "script/LuaManager.h"

#include <gtest/gtest.h>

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

TEST_F(PersonField, GoToWithoutARouteWalksStraightToTheTargetTwice)
{
    person.PlaceAtPoint(0);
    person.GoTo(3);
    EXPECT_EQ(person.GetRoute(), (std::vector<int>{3, 3}));
    EXPECT_EQ(person.GetState(), CPerson::STATE_WALKING);
    person.Update(10.0f);
    EXPECT_FLOAT_EQ(person.GetPosition().x, 300.0f);
    EXPECT_EQ(person.GetCurrentPoint(), 3);
    EXPECT_EQ(person.GetState(), CPerson::STATE_STANDING);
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
