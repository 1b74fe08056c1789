// The master: his look, the repair cycle from home to the object and back, the stop at the edge of
// a large object, a new order during his wait, and the end of the level during it.
#include "CharactersWorld.h"
#include "ListEnds.h"
#include "ConsoleCapture.h"

#include <gtest/gtest.h>

using persons_test::CharactersWorld;
using persons_test::CTestObject;

namespace
{
class MasterTest : public ::testing::Test
{
protected:
    // A master order on an object, dispatched at once.
    void Order(CBasePathObject* object)
    {
        ASSERT_TRUE(CharactersWorld::Queue().AddAction(object, E_ACTION_MASTER_REPAIR, E_PERFORMER_MASTER));
        level.Play(0.02f);
    }

    CharactersWorld level;
};
} // namespace

TEST_F(MasterTest, TheLookHoldsHisSetsAndTheShadow)
{
    ConsoleCapture console;
    CMaster* master = level.AddMaster();
    EXPECT_FALSE(console.HasErrors());
    for (int base : {CMaster::SET_WALK, CMaster::SET_REPAIR})
    {
        for (int direction = 0; direction < 8; ++direction)
            ASSERT_NE(master->GetAnimation(base, direction), nullptr) << base + direction;
    }
    ASSERT_NE(master->GetIdleWidget(), nullptr);
    EXPECT_EQ(master->GetIdleWidget()->GetParent(), nullptr);
    EXPECT_EQ(master->GetShadow()->GetScale().x, 0.85f);
    EXPECT_EQ(master->GetSpeed(), 150.0f);
    EXPECT_EQ(master->GetRepairWait(), 2.5f);
    EXPECT_TRUE(master->IsFree());
}

TEST_F(MasterTest, TheRepairCycle)
{
    CMaster* master = level.AddMaster();
    CTestObject* trap = level.AddObject("stump", 3, 50);
    Order(trap);
    EXPECT_EQ(master->GetTask(), CMaster::TASK_GO_REPAIR);
    EXPECT_FALSE(master->IsFree());
    EXPECT_TRUE(master->IsVisible());
    // 300 units at 150 a second; he faces the object below the point.
    level.Play(2.05f);
    EXPECT_EQ(master->GetTask(), CMaster::TASK_REPAIR);
    EXPECT_EQ(master->GetCurrentAnimation(), master->GetAnimation(CMaster::SET_REPAIR, 4));
    EXPECT_EQ(level.Played(CMaster::REPAIR_SOUND), 1);
    EXPECT_FALSE(CharactersWorld::Queue().HasAction(trap));
    EXPECT_TRUE(trap->IsWorking());
    EXPECT_FALSE(master->IsFree());
    // The stump's second of work: he waits beside it, free, in his idle pose.
    level.Play(1.0f);
    EXPECT_EQ(master->GetTask(), CMaster::TASK_WAIT);
    EXPECT_EQ(level.Stopped(CMaster::REPAIR_SOUND), 1);
    EXPECT_EQ(master->GetCurrentAnimation(), master->GetIdleWidget());
    EXPECT_TRUE(master->IsFree());
    level.Play(2.4f);
    EXPECT_EQ(master->GetTask(), CMaster::TASK_WAIT);
    level.Play(0.15f);
    EXPECT_EQ(master->GetTask(), CMaster::TASK_GO_HOME);
    EXPECT_EQ(master->GetCurrentAnimation(), master->GetAnimation(CMaster::SET_WALK, 6));
    level.Play(2.1f);
    EXPECT_EQ(master->GetTask(), CMaster::TASK_AT_HOME);
    EXPECT_FALSE(master->IsVisible());
    EXPECT_EQ(master->GetWaitTimer(), 0.0f);
}

TEST_F(MasterTest, AtHomeHeStandsInHisIdlePoseWhenAlwaysVisible)
{
    CMaster* master = level.AddMaster(0, true);
    Order(level.AddObject("quick_rock", 1));
    level.Play(5.0f);
    EXPECT_EQ(master->GetTask(), CMaster::TASK_AT_HOME);
    EXPECT_TRUE(master->IsVisible());
    EXPECT_EQ(master->GetCurrentAnimation(), master->GetIdleWidget());
}

TEST_F(MasterTest, HeStopsAtTheEdgeOfTheObject)
{
    CMaster* master = level.AddMaster();
    // 300 wide around x = 400: he stops once he is within 150 of it.
    CTestObject* wide = level.AddObject("wide", 4);
    Order(wide);
    for (int i = 0; i < 200 && master->GetTask() == CMaster::TASK_GO_REPAIR; ++i)
        level.Play(0.02f);
    EXPECT_EQ(master->GetTask(), CMaster::TASK_REPAIR);
    EXPECT_GT(master->GetPosition().x, 250.0f);
    EXPECT_LT(master->GetPosition().x, 256.0f);
}

TEST_F(MasterTest, AnOrderDuringHisWaitSendsHimOnFromTheObject)
{
    CMaster* master = level.AddMaster();
    Order(level.AddObject("quick_rock", 3));
    level.Play(2.2f);
    ASSERT_EQ(master->GetTask(), CMaster::TASK_WAIT);
    Order(level.AddObject("stump", 5));
    EXPECT_EQ(master->GetTask(), CMaster::TASK_GO_REPAIR);
    EXPECT_EQ(First(master->GetRoute()), 3);
    level.Play(1.5f);
    EXPECT_EQ(master->GetTask(), CMaster::TASK_REPAIR);
    // At the stump's edge, half its 60 wide short of its point.
    EXPECT_NEAR(master->GetPosition().x, 471.0f, 1.5f);
}

TEST_F(MasterTest, WithTheLevelCompleteHeStaysAfterHisWait)
{
    CMaster* master = level.AddMaster();
    Order(level.AddObject("quick_rock", 2));
    level.Play(1.5f);
    ASSERT_EQ(master->GetTask(), CMaster::TASK_WAIT);
    level.world.Scene().SetLevelComplete(true);
    level.Play(4.0f);
    EXPECT_EQ(master->GetTask(), CMaster::TASK_WAIT);
    EXPECT_NEAR(master->GetPosition().x, 171.0f, 1.5f);
    EXPECT_EQ(master->GetCurrentAnimation(), master->GetIdleWidget());
}

TEST_F(MasterTest, AnObjectGoneOnHisWayGivesTheOrderUp)
{
    level.world.Scene().GetResources().Init(0, 10, 0, 0, 0);
    CMaster* master = level.AddMaster();
    CTestObject* rock = level.AddObject("rock", 3);
    Order(rock);
    EXPECT_EQ(level.world.Scene().GetResources().Get(E_RESOURCE_WOOD), 8);
    level.Play(0.5f);
    rock->Destroy();
    GameWorld::Purge();
    level.Play(2.0f);
    // What the order paid comes back; he walks home.
    EXPECT_EQ(level.world.Scene().GetResources().Get(E_RESOURCE_WOOD), 10);
    EXPECT_EQ(master->GetTask(), CMaster::TASK_GO_HOME);
    level.Play(2.5f);
    EXPECT_EQ(master->GetTask(), CMaster::TASK_AT_HOME);
    EXPECT_EQ(level.Played(CMaster::REPAIR_SOUND), 0);
}
