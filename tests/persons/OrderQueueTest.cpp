#include "../level/LevelFixture.h"
#include "persons/Zarvokh.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"

#include <gtest/gtest.h>

namespace
{
// The queue is one for the run: each test leaves it empty. The field is a line 0 - 1 - 2 - 3
// with the house on point 0.
class OrderQueue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        level.AddPoints(4);
        level.AddEdges("0-1 1-2 2-3");
        Field().SetHousePoint(Field().FindPoint(0));
        Queue().Clear();
    }
    void TearDown() override { Queue().Clear(); }

    CField& Field() { return level.Field(); }
    static CGameActionManager& Queue() { return CGameActionManager::GetInstance(); }
    std::shared_ptr<SGameAction> Order(CBasePathObject* object)
    {
        auto action = std::make_shared<SGameAction>();
        action->object.Reset(object);
        return action;
    }

    fixtures::CLevelField level;
};
} // namespace

TEST_F(OrderQueue, OneQueueForTheRun)
{
    EXPECT_EQ(&CGameActionManager::GetInstance(), &CGameActionManager::GetInstance());
}

TEST_F(OrderQueue, QueuedOrdersAreFoundByTheirObject)
{
    CBasePathObject tree;
    CBasePathObject stone;
    auto order = Order(&tree);
    Queue().QueueAction(order);
    EXPECT_TRUE(Queue().HasAction(&tree));
    EXPECT_FALSE(Queue().HasAction(&stone));
    EXPECT_EQ(tree.GetQueuedAction(), order);
    Queue().RemoveAction(order.get());
    EXPECT_FALSE(Queue().HasAction(&tree));
    // The performer that keeps the record can still read it.
    EXPECT_EQ(order->object.Get(), &tree);
    Queue().RemoveAction(order.get()); // unknown now: nothing happens
    EXPECT_TRUE(Queue().GetActions().empty());
    // Once nobody holds the record, the object's link reads as none.
    order.reset();
    EXPECT_EQ(tree.GetQueuedAction(), nullptr);
}

TEST_F(OrderQueue, RouteCheck)
{
    CBasePathObject target;
    target.SetPoint(Field().FindPoint(3));
    std::vector<int> route;
    EXPECT_TRUE(CGameActionManager::CheckRoute(&target, Field().FindPoint(0), route));
    EXPECT_EQ(route, (std::vector<int>{0, 1, 2, 3}));
    // On the start point itself no walk is needed.
    EXPECT_TRUE(CGameActionManager::CheckRoute(&target, Field().FindPoint(3), route));
    EXPECT_TRUE(route.empty());
    // A blocker on the way refuses the order.
    CBasePathObject* block = level.AddObject(2);
    EXPECT_FALSE(CGameActionManager::CheckRoute(&target, Field().FindPoint(0), route));
    EXPECT_EQ(Field().GetFirstBlocker(), block);
    // An object on no point cannot be reached.
    CBasePathObject loose;
    EXPECT_FALSE(CGameActionManager::CheckRoute(&loose, Field().FindPoint(0), route));
}

TEST_F(OrderQueue, StartPointsOfThePerformers)
{
    EXPECT_EQ(CGameActionManager::GetStartPoint(E_PERFORMER_WORKER), Field().FindPoint(0));
    EXPECT_EQ(CGameActionManager::GetStartPoint(E_PERFORMER_COMPANION), Field().FindPoint(0));
    EXPECT_EQ(CGameActionManager::GetStartPoint(E_PERFORMER_MASTER), Field().FindPoint(0));
    CZarvokh hero;
    hero.Init();
    hero.SetHome(Field().FindPoint(1));
    Field().SetZarvokh(&hero);
    EXPECT_EQ(CGameActionManager::GetStartPoint(E_PERFORMER_ZARVOKH), Field().FindPoint(1));
    CBasePathObject warriors;
    warriors.SetPoint(Field().FindPoint(2));
    Field().SetWarriorBuilding(&warriors);
    EXPECT_EQ(CGameActionManager::GetStartPoint(E_PERFORMER_COMPANION), Field().FindPoint(2));
    Field().SetMasterPoint(Field().FindPoint(3));
    EXPECT_EQ(CGameActionManager::GetStartPoint(E_PERFORMER_MASTER), Field().FindPoint(3));
}
