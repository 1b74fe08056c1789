// The dispatch of waiting orders: the task codes, the oldest order of each performer type first,
// the nearest free worker, the route from a person standing inside a segment, and the orders
// that end at once.
#include "../PersonsWorld.h"

#include "persons/Companion.h"
#include "persons/Master.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "play/GameResources.h"

#include <gtest/gtest.h>

using persons_test::CTestObject;
using persons_test::PersonsWorld;
using TVZ::tarvel::Create;

namespace
{
// Each test gets its own level and drives the dispatch by hand: Waiting() queues an order, then
// either one Queue().Update() runs the dispatch alone or level.Play() runs whole frames in which
// persons also walk and work.
class DispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        level.world.Player().SetVoicesEnabled(false);
        level.world.Scene().GetResources().Init(50, 50, 50, 50, 50);
    }
    // A waiting order put straight into the queue (no checks, nothing paid).
    std::shared_ptr<SGameAction> Waiting(CBasePathObject* object, int kind, int performer)
    {
        // Only the object, the kind and the performer are filled in. Going round AddAction lets a
        // test pair a kind with a performer it does not belong to.
        auto order = std::make_shared<SGameAction>();
        order->object.Reset(object);
        order->kind = kind;
        order->performer = performer;
        PersonsWorld::Queue().QueueAction(order);
        // The caller shares the record, so it can still read the taken flag after the queue has
        // dropped the order.
        return order;
    }

    PersonsWorld level;
};
} // namespace

// Runs through every kind from 0 to the master's repair and checks the whole handover in one
// dispatch: the order is marked taken, the performer holds it, is busy, walks, and has the task
// code that goes with the kind.
TEST_F(DispatchTest, TaskCodesOfEveryKind)
{
    CWorker* worker = level.AddWorker();
    CZarvokh* hero = level.AddHero();
    auto* companion = Create<CCompanion>();
    level.world.Layer().AddChild(companion);
    companion->PlaceAtPoint(0);
    level.Field().GetPersons().SetCompanion(companion);
    auto* master = Create<CMaster>();
    level.world.Layer().AddChild(master);
    master->PlaceAtPoint(0);
    level.Field().GetPersons().SetMaster(master);
    // Indexed by the order kind, 0 to 8. The worker's codes follow no formula: kind 0 gives task
    // 2, kind 1 gives 6 and kind 3 gives 3.
    const int workerTasks[] = {2, 6, 7, 3, 4, 5, 8, 9, 10};
    for (int kind = 0; kind <= E_ACTION_MASTER_REPAIR; ++kind)
    {
        SCOPED_TRACE(kind);
        // The kinds lie in blocks by performer: 0 to 8 worker, 9 to 13 hero, 14 to 19 companion,
        // above that the master. A kind inserted in the middle shifts these bounds and the offsets
        // used for the expected task.
        const int performer = kind <= 8 ? E_PERFORMER_WORKER
                              : kind <= 13 ? E_PERFORMER_ZARVOKH
                              : kind <= 19 ? E_PERFORMER_COMPANION
                                           : E_PERFORMER_MASTER;
        // The casts are needed because the branches of a conditional must share one type, and
        // these are pointers to four different classes.
        CPerformer* who = performer == E_PERFORMER_WORKER    ? static_cast<CPerformer*>(worker)
                          : performer == E_PERFORMER_ZARVOKH ? static_cast<CPerformer*>(hero)
                          : performer == E_PERFORMER_COMPANION ? static_cast<CPerformer*>(companion)
                                                               : static_cast<CPerformer*>(master);
        // Outside the worker's table the task is the kind less a fixed offset: hero kinds 9 to 13
        // give 2 to 6, companion kinds 14 to 19 give 3 to 8, and the master has 3.
        const int expected = kind <= 8 ? workerTasks[kind] : kind <= 13 ? kind - 7 : kind <= 19 ? kind - 11 : 3;
        CTestObject* object = level.AddObject("stump", 5);
        // The pass before left this performer busy, and clearing the queue is not relied on to
        // free him; a busy one would not be given the order.
        who->SetFree(true);
        const std::shared_ptr<SGameAction> order = Waiting(object, kind, performer);
        // One dispatch without a played frame, so the performer is seen just as the order was
        // handed to him, before he has moved.
        PersonsWorld::Queue().Update(0.02f);
        EXPECT_TRUE(order->taken);
        EXPECT_EQ(who->GetTask(), expected);
        EXPECT_EQ(who->GetAction(), order);
        EXPECT_FALSE(who->IsFree());
        EXPECT_EQ(who->GetState(), CPerson::STATE_WALKING);
        PersonsWorld::Queue().Clear();
    }
    // The first kind past the worker's block and a negative one both give -1 instead of a task.
    EXPECT_EQ(CGameActionManager::GetWorkerTask(9), -1);
    EXPECT_EQ(CGameActionManager::GetWorkerTask(-1), -1);
}

// Age decides, not place: the older order is for point 4 and the newer for point 2, yet the older
// goes first. One worker can carry only one of them, so the other has to stay in the queue
// untaken.
TEST_F(DispatchTest, TheOldestOrderOfEachTypeIsServedFirstAndOnlyThatOne)
{
    CWorker* worker = level.AddWorker();
    CTestObject* first = level.AddObject("stump", 4);
    CTestObject* second = level.AddObject("stump", 2);
    const auto older = Waiting(first, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER);
    const auto newer = Waiting(second, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER);
    PersonsWorld::Queue().Update(0.02f);
    EXPECT_TRUE(older->taken);
    EXPECT_FALSE(newer->taken);
    EXPECT_EQ(worker->GetAction(), older);
    // The second waits until the worker is free again: it reaches the stump's box at 1.6 s and
    // works there for 1 s, then rests outside, free.
    level.Play(2.5f);
    // Arrival at 1.6 s plus 1 s of work makes 2.6 s, so at 2.5 s the worker is still busy. Half a
    // second later he is free and has been sent on.
    EXPECT_FALSE(newer->taken);
    level.Play(0.5f);
    EXPECT_TRUE(newer->taken);
    EXPECT_EQ(worker->GetAction(), newer);
    // It walks from where it rested, inside the segment from 3 to 4, by point 3.
    EXPECT_EQ(worker->GetRoute(), (std::vector<int>{3, 2}));
}

// Only the head of each performer type's orders is looked at. If it cannot be served, it is not
// skipped, and younger orders of the same type wait behind it.
TEST_F(DispatchTest, AnOrderOfTheWrongKindIsNeverServedAndHoldsUpItsType)
{
    level.AddWorker();
    CZarvokh* hero = level.AddHero();
    CTestObject* a = level.AddObject("stump", 3);
    CTestObject* b = level.AddObject("stump", 4);
    CTestObject* c = level.AddObject("stump", 5);
    const auto mismatched = Waiting(a, E_ACTION_ZARVOKH_CUSTOM, E_PERFORMER_WORKER);
    const auto worker = Waiting(b, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER);
    const auto heroOrder = Waiting(c, E_ACTION_ZARVOKH_SUPER, E_PERFORMER_ZARVOKH);
    // Many frames rather than one, so the order behind is shown to be held up for good and not
    // just for a frame.
    level.Play(0.5f);
    EXPECT_FALSE(mismatched->taken);
    EXPECT_FALSE(worker->taken);
    // Other types go their own way.
    EXPECT_TRUE(heroOrder->taken);
    EXPECT_EQ(hero->GetTask(), CZarvokh::TASK_SUPER);
    // A click on it cancels it; the next worker order is served then.
    EXPECT_TRUE(PersonsWorld::Queue().CancelQueuedAction(a));
    // A single frame is enough once the head is gone, as the worker has been free all along.
    level.Play(0.02f);
    EXPECT_TRUE(worker->taken);
}

// A mismatched order must leave the performer exactly as he was: free, standing, without an action
// and with the same task.
TEST_F(DispatchTest, EachPerformerServesOnlyTheKindsOfItsOwn)
{
    CWorker* worker = level.AddWorker();
    CZarvokh* hero = level.AddHero();
    auto* companion = Create<CCompanion>();
    level.world.Layer().AddChild(companion);
    companion->PlaceAtPoint(0);
    level.Field().GetPersons().SetCompanion(companion);
    auto* master = Create<CMaster>();
    level.world.Layer().AddChild(master);
    master->PlaceAtPoint(0);
    level.Field().GetPersons().SetMaster(master);
    // Indexed by the performer code below, so the order of the entries has to follow the values of
    // the E_PERFORMER_ constants.
    CPerformer* const performers[] = {worker, hero, companion, master};
    const struct
    {
        int performer;
        int kind;
    } cases[] = {
        {E_PERFORMER_WORKER, E_ACTION_ZARVOKH_CUSTOM},
        {E_PERFORMER_WORKER, E_ACTION_MASTER_REPAIR},
        {E_PERFORMER_ZARVOKH, E_ACTION_CLEAR_OBSTACLE},
        {E_PERFORMER_ZARVOKH, E_ACTION_COMPANION_FIGHT_GUARD},
        {E_PERFORMER_COMPANION, E_ACTION_ZARVOKH_RESEARCH},
        {E_PERFORMER_COMPANION, E_ACTION_MASTER_REPAIR},
        {E_PERFORMER_MASTER, E_ACTION_TAKE_RESOURCE},
        {E_PERFORMER_MASTER, E_ACTION_REPAIR},
        {E_PERFORMER_MASTER, E_ACTION_ZARVOKH_CUSTOM},
        {E_PERFORMER_MASTER, E_ACTION_COMPANION_ATTACK_DANGEROUS},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "performer " << c.performer << ", kind " << c.kind);
        CPerformer* who = performers[c.performer];
        // Kept from before the order, because the four start with tasks of their own and the check
        // is that nothing changed.
        const int task = who->GetTask();
        CTestObject* object = level.AddObject("stump", 5);
        const std::shared_ptr<SGameAction> order = Waiting(object, c.kind, c.performer);
        level.Play(0.1f);
        EXPECT_FALSE(order->taken);
        EXPECT_TRUE(who->IsFree());
        EXPECT_EQ(who->GetAction(), nullptr);
        EXPECT_EQ(who->GetTask(), task);
        EXPECT_EQ(who->GetState(), CPerson::STATE_STANDING);
        // An unserved order would stay at the head of its type, and the next case with the same
        // performer would then pass without its own kind ever being looked at.
        PersonsWorld::Queue().Clear();
    }
}

TEST_F(DispatchTest, TheNearestFreeWorkerGoesTheFirstOnATie)
{
    // Workers on points 1, 3 and 5; the object on point 4: 3 and 5 are as near, 3 comes first in
    // the list. A worker out of play (code 0) and a busy one are never chosen.
    CWorker* far = level.AddWorker(1);
    CWorker* tieFirst = level.AddWorker(3);
    CWorker* tieSecond = level.AddWorker(5);
    CTestObject* object = level.AddObject("stump", 4);
    // Points 3 and 5 are one segment from point 4, point 1 is three away. On a tie a later worker
    // does not replace an earlier one.
    EXPECT_EQ(level.Field().GetPersons().FindNearestFreeWorker(object), tieFirst);
    tieFirst->SetActive(false);
    EXPECT_EQ(level.Field().GetPersons().FindNearestFreeWorker(object), tieSecond);
    tieSecond->SetFree(false);
    EXPECT_EQ(level.Field().GetPersons().FindNearestFreeWorker(object), far);
    // Back in play, the worker on point 3 is again the nearest free one, since the one on point 5
    // is still busy. The dispatch has to pick the same worker as the direct search.
    tieFirst->SetActive(true);
    const auto order = Waiting(object, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER);
    PersonsWorld::Queue().Update(0.02f);
    EXPECT_EQ(tieFirst->GetAction(), order);
}

TEST_F(DispatchTest, APersonInsideASegmentWalksStraightOnToItsSecondPoint)
{
    CWorker* worker = level.AddWorker(1);
    CTestObject* onward = level.AddObject("stump", 4);
    worker->GoTo(3);
    level.Play(0.2f); // between 1 and 2
    // Stops him in place: the state changes, but the segment and the progress along it stay, and
    // those are what BuildRoute reads.
    worker->SetState(CPerson::STATE_STANDING);
    // The rest of the test means nothing unless he is strictly inside the segment from 1 to 2, so
    // these end it at once if the walk went otherwise.
    ASSERT_GT(worker->GetProgress(), 0.0f);
    ASSERT_LT(worker->GetProgress(), 1.0f);
    ASSERT_EQ(worker->GetFromPoint(), level.Point(1));
    ASSERT_EQ(worker->GetToPoint(), level.Point(2));
    // The search runs from point 1, the last point reached: [1, 2, 3, 4] becomes [2, 3, 4].
    EXPECT_EQ(CGameActionManager::BuildRoute(*worker, *onward), (std::vector<int>{2, 3, 4}));
    // Backwards: [1, 0] is a route of two points and stays as it is.
    CTestObject* back = level.AddObject("stump", 0);
    EXPECT_EQ(CGameActionManager::BuildRoute(*worker, *back), (std::vector<int>{1, 0}));
    // So does [1, 2], although it runs along the very segment: only a route of three points or
    // more loses its first one.
    CTestObject* ahead = level.AddObject("stump", 2);
    EXPECT_EQ(CGameActionManager::BuildRoute(*worker, *ahead), (std::vector<int>{1, 2}));
    // Standing on a point, the route is the search's.
    worker->PlaceAtPoint(1);
    worker->GoTo(1);
    level.Play(0.1f);
    EXPECT_EQ(CGameActionManager::BuildRoute(*worker, *onward), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(DispatchTest, TheRouteAlsoDropsItsFirstPointWhenItRunsTheOtherWay)
{
    // A person going from 2 to 1, stopped half-way: the route [2, 1, 0] from 2 drops 2.
    CWorker* worker = level.AddWorker(2);
    CTestObject* home = level.AddObject("stump", 0);
    worker->GoTo(1);
    level.Play(0.2f);
    worker->SetState(CPerson::STATE_STANDING);
    // Three points, so the first is dropped, while the two-point route [1, 0] in the test before
    // was kept whole. The results look alike but come from different cases of the rule.
    EXPECT_EQ(CGameActionManager::BuildRoute(*worker, *home), (std::vector<int>{1, 0}));
}

// The object is on the worker's own point and its work takes no time, so the order is taken, done
// and removed inside one dispatch. A busy mark set after the start of the work would outlast it
// and leave him unable to take another order.
TEST_F(DispatchTest, AWorkerWhoseWorkEndsAtOnceStaysFree)
{
    CWorker* worker = level.AddWorker(2);
    CTestObject* here = level.AddObject("quick_rock", 2);
    const auto order = Waiting(here, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER);
    PersonsWorld::Queue().Update(0.02f);
    EXPECT_TRUE(here->IsTaked());
    EXPECT_EQ(worker->GetTask(), CWorker::TASK_IDLE_OUTSIDE);
    EXPECT_TRUE(worker->IsFree());
    EXPECT_TRUE(PersonsWorld::Queue().GetActions().empty());
}

TEST_F(DispatchTest, AnOrderWaitsForItsPerformerAndGoesInTheFirstFrameHeIsFree)
{
    CZarvokh* hero = level.AddHero();
    auto* companion = Create<CCompanion>();
    level.world.Layer().AddChild(companion);
    companion->PlaceAtPoint(0);
    level.Field().GetPersons().SetCompanion(companion);
    auto* master = Create<CMaster>();
    level.world.Layer().AddChild(master);
    master->PlaceAtPoint(0);
    level.Field().GetPersons().SetMaster(master);
    const struct
    {
        CPerformer* who;
        int performer;
        int kind;
        int task;
    } cases[] = {
        {hero, E_PERFORMER_ZARVOKH, E_ACTION_ZARVOKH_HOOVER, CZarvokh::TASK_HOOVER},
        {companion, E_PERFORMER_COMPANION, E_ACTION_COMPANION_ATTACK, E_ACTION_COMPANION_ATTACK - 11},
        {master, E_PERFORMER_MASTER, E_ACTION_MASTER_REPAIR, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.performer);
        // Made busy by hand, without an order, so that the free flag alone is what holds the order
        // back.
        c.who->SetFree(false);
        const int task = c.who->GetTask();
        CTestObject* object = level.AddObject("stump", 3);
        const auto order = Waiting(object, c.kind, c.performer);
        level.Play(0.5f);
        EXPECT_FALSE(order->taken);
        EXPECT_EQ(c.who->GetTask(), task);
        EXPECT_EQ(c.who->GetAction(), nullptr);
        c.who->SetFree(true);
        // The very next dispatch serves it. No new click and no waiting time is needed after he
        // becomes free.
        PersonsWorld::Queue().Update(0.02f);
        EXPECT_TRUE(order->taken);
        EXPECT_EQ(c.who->GetTask(), c.task);
        EXPECT_EQ(c.who->GetAction(), order);
        PersonsWorld::Queue().Clear();
    }
}
