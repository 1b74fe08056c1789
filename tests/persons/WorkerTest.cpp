// The worker: its look, what it does on arriving at an order's object by the task code, the end
// of the work (carrying home or idling outside), the delivery at home, ladders and fast
// segments, the arrival inside an object's box, the guard's cancel, its voice and the hit frames.
#include "ConsoleCapture.h"
#include "ListEnds.h"
#include "PersonsWorld.h"

#include "core/Random.h"
#include "particles/EmmiterWidget.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "play/GameBonusManager.h"
#include "play/GameBoosterManager.h"
#include "play/GameResources.h"
#include "play/SceneDuskhollow.h"
#include "ui/ImageWidget.h"
#include "ui/SliderWidget.h"
#include "ui/SpriteAnimationWidget.h"

#include <gtest/gtest.h>

#include <algorithm>

using persons_test::CTestObject;
using persons_test::PersonsWorld;
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::CSpriteAnimationWidget;
using TVZ::tarvel::ui::CWidgetRegistry;

namespace
{
// Drives workers through whole orders on the small test road and checks task, animation, sounds
// and resources at chosen moments. An order goes through the shared queue, is handed to a free
// worker in a frame of Play, and ends in a delivery, a rest outside or a cancel; some tests skip
// the queue and give the worker a hand-made order. The times follow from the road: points lie 100
// units apart and a worker walks 230 units a second, about 4.6 units in a frame of 0.02 s. Tables
// whose cases need an untouched level build a new PersonsWorld for each case instead of using this
// fixture.
class WorkerTest : public ::testing::Test
{
protected:
    CGameResources& Resources() { return level.world.Scene().GetResources(); }
    // Counts exact matches of the name in the world's sound log. The log keeps growing, so tests
    // that compare several cases clear it before each one.
    int Sounds(const std::string& name) const
    {
        return static_cast<int>(std::count(level.world.sounds.begin(), level.world.sounds.end(), name));
    }

    PersonsWorld level;
};
} // namespace

TEST_F(WorkerTest, TheLookHoldsEverySetInEightDirections)
{
    ConsoleCapture console;
    CWorker* worker = level.AddWorker();
    EXPECT_FALSE(console.HasErrors()) << (console.Lines().empty() ? "" : console.Lines().front());
    EXPECT_EQ(worker->GetLook(), CWorker::DEFAULT_LOOK);
    for (int base : {CWorker::SET_WALK, CWorker::SET_CARRY, CWorker::SET_CLEAR, CWorker::SET_TEAR, CWorker::SET_REPAIR,
                     CWorker::SET_HARVEST, CWorker::SET_LADDER, CWorker::SET_CUSTOM, CWorker::SET_PAINT,
                     CWorker::SET_REMOVE_ACID, CWorker::SET_REMOVE_TOWER})
    {
        // The sum of base and direction, printed on failure, tells which animation of the look is
        // absent.
        for (int direction = 0; direction < 8; ++direction)
        {
            CBaseWidget* animation = worker->GetAnimation(base, direction);
            ASSERT_NE(animation, nullptr) << base + direction;
            // Kept aside, hidden and bottom-centred until shown.
            EXPECT_EQ(animation->GetParent(), nullptr) << base + direction;
            EXPECT_FALSE(animation->IsVisible());
            EXPECT_EQ(animation->GetHotSpot(), HS_MD);
        }
    }
    ASSERT_NE(worker->GetIdleWidget(), nullptr);
    EXPECT_EQ(worker->GetIdleWidget()->GetParent(), worker);
    EXPECT_EQ(worker->GetCurrentAnimation(), worker->GetIdleWidget());
    ASSERT_NE(worker->GetShadow(), nullptr);
    EXPECT_FALSE(worker->GetShadow()->IsVisible());
    // The emitters stand in the worker's parent, where the objects are.
    ASSERT_NE(worker->GetSpeedEmitter(), nullptr);
    ASSERT_NE(worker->GetWorkEmitter(), nullptr);
    EXPECT_EQ(worker->GetSpeedEmitter()->GetParent(), &level.world.Layer());
    EXPECT_EQ(worker->GetWorkEmitter()->GetParent(), &level.world.Layer());
    EXPECT_TRUE(worker->GetSpeedEmitter()->IsStopped());
}

TEST_F(WorkerTest, AnotherLookReplacesTheFormerAnimations)
{
    CWorker* worker = level.AddWorker();
    CBaseWidget* walk = worker->GetAnimation(CWorker::SET_WALK, 3);
    // Both pointers are kept for comparison: after the change of look they serve as keys for the
    // registry and are not dereferenced.
    auto* emitter = worker->GetSpeedEmitter();
    // The same look again changes nothing.
    worker->SetSkin(CWorker::DEFAULT_LOOK);
    EXPECT_EQ(worker->GetAnimation(CWorker::SET_WALK, 3), walk);
    worker->SetSkin("xml/screens/game/zarvokh.xml");
    // The purge has to come before the liveness checks, which expect the former widgets to be gone
    // from the registry.
    GameWorld::Purge();
    EXPECT_FALSE(CWidgetRegistry::GetInstance().IsLive(walk));
    EXPECT_FALSE(CWidgetRegistry::GetInstance().IsLive(emitter));
    ASSERT_NE(worker->GetAnimation(CWorker::SET_WALK, 3), nullptr);
    EXPECT_NE(worker->GetAnimation(CWorker::SET_WALK, 3), walk);
}

// Sends a new worker from the house to point 2 for each kind of action and looks at it shortly
// after arrival. The rows show two rules: work by hand keeps the direction of the walk (2), while
// the other work turns the worker to the object (0); and the work emitter runs for clearing and
// repairing, not for the other kinds listed.
TEST(WorkerArrival, ByTaskCode)
{
    // The object stands on point 2 but is drawn 60 units above it: facing it (direction 0) differs
    // from the direction of the walk there (2).
    const struct
    {
        int kind;
        const char* record;
        // The task after arrival. On the way there the worker has the task that GetWorkerTask
        // gives for the kind, which is checked separately after the first frame.
        int task;
        int set;
        int direction;
        bool emitter;
    } cases[] = {
        {E_ACTION_CLEAR_OBSTACLE, "rock", CWorker::TASK_WORK, CWorker::SET_CLEAR, 0, true},
        {E_ACTION_REPAIR, "bridge", CWorker::TASK_WORK_REPAIR, CWorker::SET_REPAIR, 0, true},
        {E_ACTION_TEAR, "rock", CWorker::TASK_WORK_HANDS, CWorker::SET_TEAR, 2, false},
        {E_ACTION_HARVEST, "rock", CWorker::TASK_WORK_HANDS, CWorker::SET_HARVEST, 2, false},
        {E_ACTION_CUSTOM, "rock", CWorker::TASK_WORK, CWorker::SET_CUSTOM, 0, false},
        {E_ACTION_PAINT, "rock", CWorker::TASK_WORK, CWorker::SET_PAINT, 0, false},
        {E_ACTION_REMOVE_ACID, "rock", CWorker::TASK_WORK, CWorker::SET_REMOVE_ACID, 0, false},
        {E_ACTION_REMOVE_TOWER, "rock", CWorker::TASK_WORK, CWorker::SET_REMOVE_TOWER, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        PersonsWorld fresh;
        // Some records have a price that is paid when the order is queued: 2 wood for the rock, 1
        // stone for the bridge. With an empty store those orders could not be paid for.
        fresh.world.Scene().GetResources().Init(10, 10, 10, 10, 10);
        CWorker* worker = fresh.AddWorker();
        CTestObject* object = fresh.AddObject(c.record, 2, -60);
        ASSERT_TRUE(PersonsWorld::Queue().AddAction(object, c.kind, E_PERFORMER_WORKER));
        // One frame is enough for the queue to hand the order to the free worker.
        fresh.Play(0.02f);
        EXPECT_FALSE(worker->IsFree());
        EXPECT_EQ(worker->GetTask(), CGameActionManager::GetWorkerTask(c.kind));
        fresh.Play(0.98f); // 200 units at 230 a second, then 0.1 s of the 1 s of work
        EXPECT_EQ(worker->GetState(), CPerson::STATE_STANDING);
        EXPECT_EQ(worker->GetTask(), c.task);
        EXPECT_FALSE(worker->IsFree());
        EXPECT_EQ(worker->GetCurrentAnimation(), worker->GetAnimation(c.set, c.direction));
        EXPECT_TRUE(object->IsWorking());
        EXPECT_EQ(worker->GetWorkEmitter()->IsStopped(), !c.emitter);
        // Arrived, the order has left the queue; the worker still holds it.
        EXPECT_TRUE(PersonsWorld::Queue().GetActions().empty());
        ASSERT_NE(worker->GetAction(), nullptr);
        EXPECT_EQ(worker->GetAction()->object.Get(), object);
    }
}

// Follows a pile with a take time of 0 from the order to the store. The wood is counted on
// delivery and not on pickup, so the store stays at 0 while the worker carries the goods.
TEST_F(WorkerTest, ATakenResourceIsCarriedHomeAndDeliveredThere)
{
    CWorker* worker = level.AddWorker();
    CTestObject* pile = level.AddObject("pile", 2);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(pile, E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER));
    level.Play(0.02f);
    EXPECT_TRUE(worker->IsVisible());
    EXPECT_TRUE(worker->GetShadow()->IsVisible());
    // Sent for goods, it walks there with its carrying figure.
    EXPECT_EQ(worker->GetCurrentAnimation(), worker->GetAnimation(CWorker::SET_CARRY, 2));
    // It turns back inside the pile's box (|dx| < 30), 170 units out; the pile is taken at once.
    level.Play(0.76f);
    EXPECT_TRUE(pile->IsTaked());
    EXPECT_EQ(worker->GetTask(), CWorker::TASK_GO_HOME);
    // The worker stays taken while it carries, so the queue cannot give it another order before
    // the goods are delivered.
    EXPECT_FALSE(worker->IsFree());
    EXPECT_LT(worker->GetPosition().x, 200.0f);
    EXPECT_EQ(worker->GetCurrentAnimation(), worker->GetAnimation(CWorker::SET_CARRY, 6));
    EXPECT_EQ(Sounds("game_resource_pickup"), 1);
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 0);
    // The way back is about 170 units, or 0.74 s, so a second covers the walk and the delivery.
    level.Play(1.0f);
    EXPECT_EQ(worker->GetPosition(), TVZ::Vector(0, 0));
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 10);
    EXPECT_FALSE(worker->IsVisible());
    EXPECT_TRUE(worker->IsFree());
    // The delivery frees and hides the worker but leaves its task at going home; TASK_AT_HOME is
    // not set here, so a free worker cannot be recognised by that task alone.
    EXPECT_EQ(worker->GetTask(), CWorker::TASK_GO_HOME);
    // Standing at home, nothing is delivered twice.
    level.Play(1.0f);
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 10);
}

// The same trip with a pile that takes a second to gather. Counted from the order, the worker
// arrives after about 0.74 s, the bar is full at about 1.74 s, and the goods are home near 2.5 s.
// The load on the tray must be visible during the last stretch and hidden before and after it.
TEST_F(WorkerTest, AWorkerGathersAPileWhileItsBarFillsAndCarriesTheGoodsHomeOnItsTray)
{
    CWorker* worker = level.AddWorker();
    CTestObject* pile = level.AddObject("slow_pile", 2); // 1 s of work, 5 food
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(pile, E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER));
    level.Play(0.02f);
    // Out with the empty tray.
    EXPECT_EQ(worker->GetCurrentAnimation(), worker->GetAnimation(CWorker::SET_CARRY, 2));
    ASSERT_NE(worker->GetLoad(), nullptr);
    EXPECT_FALSE(worker->GetLoad()->IsVisible());
    // Inside the pile's box (170 units out, 0.74 s) it stays and gathers while the bar fills.
    level.Play(0.78f);
    EXPECT_EQ(worker->GetTask(), CWorker::TASK_WORK_HANDS);
    EXPECT_EQ(worker->GetState(), CPerson::STATE_STANDING);
    EXPECT_EQ(worker->GetCurrentAnimation(), worker->GetAnimation(CWorker::SET_TEAR, 2));
    EXPECT_FALSE(worker->IsFree());
    EXPECT_FALSE(worker->GetLoad()->IsVisible());
    ASSERT_TRUE(pile->IsWorking());
    ASSERT_NE(pile->GetProgressBar(), nullptr);
    EXPECT_TRUE(pile->GetProgressBar()->IsVisible());
    level.Play(0.5f);
    const float x = worker->GetPosition().x;
    // The box of the pile begins at x = 200 - 30 = 170. The worker stops in the first frame inside
    // it: 37 frames of 4.6 units make 170.2.
    EXPECT_NEAR(x, 170.0f, 2.0f);
    EXPECT_TRUE(pile->IsWorking());
    // About 1.3 s have passed and the work began at about 0.74 s, so the bar stands a little above
    // one half.
    EXPECT_GT(pile->GetProgressBar()->GetPercent(), 0.4f);
    EXPECT_EQ(Sounds("game_resource_pickup"), 0);
    // The bar full, the goods go home on the tray.
    level.Play(0.5f);
    EXPECT_TRUE(pile->IsTaked());
    EXPECT_EQ(worker->GetTask(), CWorker::TASK_GO_HOME);
    EXPECT_EQ(worker->GetState(), CPerson::STATE_WALKING);
    // At 1.8 s the work has been over for a few frames, enough for the worker to have left the
    // spot it gathered on.
    EXPECT_LT(worker->GetPosition().x, x);
    EXPECT_EQ(worker->GetCurrentAnimation(), worker->GetAnimation(CWorker::SET_CARRY, 6));
    EXPECT_TRUE(worker->GetLoad()->IsVisible());
    EXPECT_EQ(worker->GetLoad()->GetTextureName(), "images/hud/tools/food.png");
    EXPECT_EQ(Sounds("game_resource_pickup"), 1);
    EXPECT_EQ(Resources().Get(E_RESOURCE_FOOD), 0);
    level.Play(1.0f);
    EXPECT_EQ(Resources().Get(E_RESOURCE_FOOD), 5);
    EXPECT_FALSE(worker->IsVisible());
    EXPECT_FALSE(worker->GetLoad()->IsVisible());
    // Out again for an item: the tray is empty on the way there.
    CTestObject* crate = level.AddObject("slow_pile", 3);
    // The record is loaded again under the same id with another give, so the second trip brings an
    // inventory item instead of food.
    level.world.LoadObjects(R"(<objects><object id="slow_pile" take_time="1"><size x="60" y="40"/>
        <gives><give id="inventory:rope_coil" count="1"/></gives></object></objects>)");
    // The crate was placed while the former record was loaded, so its requirements have to be read
    // again before the order is queued.
    crate->UpdateRequirements();
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(crate, E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER));
    // Half a second is 115 units of the 270 to the crate's box, so the worker is still on its way
    // out.
    level.Play(0.5f);
    EXPECT_EQ(worker->GetTask(), CWorker::TASK_TAKE);
    EXPECT_FALSE(worker->GetLoad()->IsVisible());
    // At 2.5 s in all, the worker has arrived (1.17 s), gathered for a second (2.17 s) and is on
    // its way back.
    level.Play(2.0f);
    EXPECT_EQ(worker->GetTask(), CWorker::TASK_GO_HOME);
    EXPECT_TRUE(worker->GetLoad()->IsVisible());
    // The picture is named after the item without the "inventory:" prefix of the give.
    EXPECT_EQ(worker->GetLoad()->GetTextureName(), "images/hud/tools/rope_coil.png");
}

// The object finishes its work by its own clock even when the worker has left. The worker must
// then ignore the end of the work, because it no longer holds the order: no pickup sound, no load,
// no delivery.
TEST_F(WorkerTest, AWorkThatEndsAfterTheWorkerGaveUpItsOrderChangesNothing)
{
    CWorker* worker = level.AddWorker();
    CTestObject* pile = level.AddObject("slow_pile", 2);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(pile, E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER));
    // The worker reaches the pile at about 0.74 s, so a quarter of the work is done when the order
    // is cancelled.
    level.Play(1.0f);
    ASSERT_TRUE(pile->IsWorking());
    // Sent elsewhere while the pile's bar fills (a guard's cancel; the level's finish likewise
    // takes the order away).
    worker->CancelAction();
    EXPECT_EQ(worker->GetTask(), CWorker::TASK_GO_HOME);
    EXPECT_TRUE(worker->IsFree());
    level.Play(1.0f);
    // The pile is used up although nobody carries its 5 food home; the store still holds 0 at the
    // end.
    EXPECT_TRUE(pile->IsTaked());
    // The end of the work does not turn it into a carrier of goods it never took.
    EXPECT_TRUE(worker->IsFree());
    EXPECT_EQ(worker->GetAction(), nullptr);
    EXPECT_EQ(Sounds("game_resource_pickup"), 0);
    EXPECT_FALSE(worker->GetLoad()->IsVisible());
    level.Play(1.0f);
    EXPECT_EQ(Resources().Get(E_RESOURCE_FOOD), 0);
    EXPECT_EQ(worker->GetPosition(), TVZ::Vector(0, 0));
}

// The worker notes the key and the gives of the object when it is sent out and delivers from that
// note. A pile that becomes another one on the way must not change what arrives.
TEST_F(WorkerTest, GoodsWhoseObjectChangedItsRecordArriveAsRecordedAtDispatch)
{
    CWorker* worker = level.AddWorker();
    CTestObject* pile = level.AddObject("pile", 2);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(pile, E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER));
    level.Play(0.02f);
    EXPECT_EQ(worker->GetRecordedKey(), "pile");
    EXPECT_EQ(worker->GetRecordedGives(), (CPerformer::Items{{"wood", 10}}));
    // From here the object would give 7 gold. The delivery must still be the 10 wood noted before.
    pile->SetResourceId("other_pile");
    pile->UpdateRequirements();
    // Out and back take about 0.74 s each, so the goods are delivered well within two seconds.
    level.Play(2.0f);
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 10);
    EXPECT_EQ(Resources().Get(E_RESOURCE_GOLD), 0);
}

// Calls OnWorkEnded directly with each end code and checks where the worker goes. For 1, 2 and 3
// an object with gives sends it home carrying and one without leaves it idling, but with 3 a
// building that gives still means idling. Code 4 idles even with a pile, and 5 sends it home
// without the pickup sound whether the object gives or not.
TEST_F(WorkerTest, TheEndOfTheWorkDecidesBetweenCarryingAndIdling)
{
    level.world.Config().SetFloat("worker_idle_time", 1.5f);
    const struct
    {
        // The code handed to OnWorkEnded.
        int end;
        const char* record;
        bool building;
        int task;
        bool free;
        bool sound;
    } cases[] = {
        {1, "pile", false, CWorker::TASK_GO_HOME, false, true},
        {1, "rock", false, CWorker::TASK_IDLE_OUTSIDE, true, false},
        {2, "pile", false, CWorker::TASK_GO_HOME, false, true},
        {2, "rock", false, CWorker::TASK_IDLE_OUTSIDE, true, false},
        {3, "pile", false, CWorker::TASK_GO_HOME, false, true},
        {3, "pile", true, CWorker::TASK_IDLE_OUTSIDE, true, false},
        {3, "rock", false, CWorker::TASK_IDLE_OUTSIDE, true, false},
        {4, "pile", false, CWorker::TASK_IDLE_OUTSIDE, true, false},
        {5, "pile", false, CWorker::TASK_GO_HOME, false, false},
        {5, "rock", false, CWorker::TASK_GO_HOME, false, false},
    };
    int point = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.end) + " " + c.record + (c.building ? " (building)" : ""));
        CWorker* worker = level.AddWorker(3);
        // Spreads the objects over points 1 to 5 and keeps them off the house: the counter starts
        // at 1, so the first object stands on 1 % 5 + 1 = 2, the fourth on 5 and the fifth on 1.
        CTestObject* object = level.AddObject(c.record, point++ % 5 + 1);
        object->SetCategory(c.building ? E_OBJECT_BUILDING : E_OBJECT_PATH);
        // The order is made by hand and does not enter the queue, so the worker holds it without
        // having walked to the object.
        auto order = std::make_shared<SGameAction>();
        order->object.Reset(object);
        worker->SetAction(order, false);
        // Marked as taken first, so that a free worker afterwards is the doing of OnWorkEnded.
        worker->SetFree(false);
        level.world.sounds.clear();
        worker->OnWorkEnded(c.end);
        EXPECT_EQ(worker->GetTask(), c.task);
        EXPECT_EQ(worker->IsFree(), c.free);
        EXPECT_EQ(Sounds("game_resource_pickup"), c.sound ? 1 : 0);
        if (c.task == CWorker::TASK_GO_HOME)
        {
            EXPECT_EQ(worker->GetState(), CPerson::STATE_WALKING);
            // Each worker starts on point 3 with its home at point 0, so the walk home leads along
            // -x, which is direction 6.
            EXPECT_EQ(worker->GetCurrentAnimation(), worker->GetAnimation(CWorker::SET_CARRY, 6));
        }
        else
        {
            EXPECT_EQ(worker->GetCurrentAnimation(), worker->GetIdleWidget());
            // No frame has been played since the work ended, so the countdown still holds the full
            // configured time.
            EXPECT_FLOAT_EQ(worker->GetIdleCountdown(), 1.5f);
        }
    }
}

// The idle time runs out in both rounds; the state of the level then decides whether the worker
// walks home or stays where it is. It remains free either way.
TEST_F(WorkerTest, AfterIdlingOutsideItWalksHomeUnlessTheLevelIsComplete)
{
    level.world.Config().SetFloat("worker_idle_time", 1.0f);
    for (bool complete : {false, true})
    {
        SCOPED_TRACE(complete);
        CWorker* worker = level.AddWorker(3);
        CTestObject* rock = level.AddObject("rock", 3);
        auto order = std::make_shared<SGameAction>();
        order->object.Reset(rock);
        worker->SetAction(order, false);
        worker->OnWorkEnded(4);
        // Set after the work has ended, so what counts is the flag during the countdown and not
        // its value when the idling began.
        level.world.Scene().SetLevelComplete(complete);
        level.Play(0.9f);
        EXPECT_EQ(worker->GetTask(), CWorker::TASK_IDLE_OUTSIDE);
        EXPECT_EQ(worker->GetState(), CPerson::STATE_STANDING);
        // 1.1 s in all, just past the idle time of 1 s. The countdown stops at zero and does not
        // go below it.
        level.Play(0.2f);
        EXPECT_FLOAT_EQ(worker->GetIdleCountdown(), 0.0f);
        EXPECT_TRUE(worker->IsFree());
        if (complete)
        {
            EXPECT_EQ(worker->GetTask(), CWorker::TASK_IDLE_OUTSIDE);
            EXPECT_EQ(worker->GetState(), CPerson::STATE_STANDING);
        }
        else
        {
            EXPECT_EQ(worker->GetTask(), CWorker::TASK_GO_HOME);
            EXPECT_EQ(worker->GetState(), CPerson::STATE_WALKING);
            EXPECT_EQ(worker->GetTargetPoint(), 0);
        }
    }
}

// A worker idling outside is free, so the queue may send it on without a trip home first.
TEST_F(WorkerTest, AnIdlingWorkerTakesTheNextOrderFromWhereItStands)
{
    CWorker* worker = level.AddWorker(3);
    CTestObject* rock = level.AddObject("quick_rock", 3);
    CTestObject* pile = level.AddObject("pile", 5);
    auto order = std::make_shared<SGameAction>();
    order->object.Reset(rock);
    worker->SetAction(order, false);
    worker->OnWorkEnded(4);
    ASSERT_TRUE(worker->IsFree());
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(pile, E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER));
    level.Play(0.02f);
    EXPECT_EQ(worker->GetTask(), CWorker::TASK_TAKE);
    // The route begins at point 3, where the worker stands. Started from the house it would have
    // begun with 0.
    EXPECT_EQ(worker->GetRoute(), (std::vector<int>{3, 4, 5}));
}

// Checks speed and animation on the segment after point 1, then again past point 2. Types 2 and 3
// are ladders and differ in the animation index, 2 against 6; type 4 is a fast segment, which
// keeps the walking set.
TEST(WorkerWalk, LaddersAndFastSegments)
{
    // The worker walks along +x (direction 2) from point 0; point 1 has the type, point 2 the
    // type that follows.
    const struct
    {
        int type;
        int next;
        bool ladder;
        bool fast;
        float speed;
        int set;
        // The second argument of GetAnimation: a walking direction for the walking set, but on a
        // ladder a value that follows from the type of the point.
        int index;
    } cases[] = {
        {2, 0, true, false, CWorker::LADDER_SPEED, CWorker::SET_LADDER, 2},
        {3, 0, true, false, CWorker::LADDER_SPEED, CWorker::SET_LADDER, 6},
        {4, 0, false, true, CWorker::FAST_SPEED, CWorker::SET_WALK, 2},
        {2, 3, true, false, CWorker::LADDER_SPEED, CWorker::SET_LADDER, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " then " + std::to_string(c.next));
        PersonsWorld fresh;
        fresh.Point(1)->type = c.type;
        fresh.Point(2)->type = c.next;
        CWorker* worker = fresh.AddWorker();
        worker->GoTo(4);
        // At 230 units a second half a second makes 115 units; point 1 lies at 100.
        fresh.Play(0.5f); // past point 1
        EXPECT_EQ(worker->IsOnLadder(), c.ladder);
        EXPECT_EQ(worker->IsOnFastSegment(), c.fast);
        EXPECT_FLOAT_EQ(worker->GetSpeed(), c.speed);
        EXPECT_EQ(worker->GetCurrentAnimation(), worker->GetAnimation(c.set, c.index));
        // Plays frame by frame up to point 2, because the time needed differs with the speed of
        // the segment.
        while (worker->GetCurrentPoint() < 2)
            fresh.Play(0.02f);
        // Past point 2 (a normal point, or the ladder's other end) the walk is plain again.
        EXPECT_FALSE(worker->IsOnLadder());
        EXPECT_FALSE(worker->IsOnFastSegment());
        EXPECT_FLOAT_EQ(worker->GetSpeed(), CWorker::WALK_SPEED);
    }
}

// Compares the speed of the animation's frames, not the distance walked. Bonus and booster are
// multiplied: a walking bonus of 2 with shoes of 1.5 gives 3. The last row shows that painting
// changes the walk there but not the work, which still runs at 3.
TEST(WorkerAnimation, WalkingAndWorkingSpeedUpByTheirOwnBonusAndBooster)
{
    // Walking to a job (or home) counts the walking bonus and the shoes; working counts the work
    // bonus and the boots. The walking bonus also shows the speed sparks. The walk to paint
    // counts neither.
    const struct
    {
        const char* name;
        float walkBonus, workBonus, shoes, boots; // 0: none
        int kind;
        float walking, working;
        bool sparks;
    } cases[] = {
        {"nothing", 0, 0, 0, 0, E_ACTION_CLEAR_OBSTACLE, 1.0f, 1.0f, false},
        {"walking bonus", 2, 0, 0, 0, E_ACTION_CLEAR_OBSTACLE, 2.0f, 1.0f, true},
        {"shoes", 0, 0, 1.5f, 0, E_ACTION_CLEAR_OBSTACLE, 1.5f, 1.0f, false},
        {"walking bonus and shoes", 2, 0, 1.5f, 0, E_ACTION_CLEAR_OBSTACLE, 3.0f, 1.0f, true},
        {"work bonus", 0, 2, 0, 0, E_ACTION_CLEAR_OBSTACLE, 1.0f, 2.0f, false},
        {"boots", 0, 0, 0, 1.5f, E_ACTION_CLEAR_OBSTACLE, 1.0f, 1.5f, false},
        {"work bonus and boots", 0, 2, 0, 1.5f, E_ACTION_CLEAR_OBSTACLE, 1.0f, 3.0f, false},
        {"boots, by hand", 0, 0, 0, 1.5f, E_ACTION_TEAR, 1.0f, 1.5f, false},
        {"everything", 2, 2, 1.5f, 1.5f, E_ACTION_CLEAR_OBSTACLE, 3.0f, 3.0f, true},
        {"everything, to paint", 2, 2, 1.5f, 1.5f, E_ACTION_PAINT, 1.0f, 3.0f, false},
    };
    // The markers belong to the one bonus manager and outlive the level of a case, so every case
    // sets both the state and the effect of both of them.
    CGameBonusManager::SBonusMarker* walk = CGameBonusManager::GetInstance().GetMarker(CGameBonusManager::KIND_WALK);
    CGameBonusManager::SBonusMarker* work = CGameBonusManager::GetInstance().GetMarker(CGameBonusManager::KIND_WORK);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PersonsWorld fresh;
        fresh.world.Player().SetVoicesEnabled(false);
        walk->state = c.walkBonus > 0 ? CGameBonusManager::STATE_WORKING : CGameBonusManager::STATE_OFF;
        walk->effect = c.walkBonus;
        work->state = c.workBonus > 0 ? CGameBonusManager::STATE_WORKING : CGameBonusManager::STATE_OFF;
        work->effect = c.workBonus;
        for (const auto& [id, effect] : {std::pair<const char*, float>{"shoes", c.shoes}, {"boots", c.boots}})
        {
            // An effect of 0 stands for no booster at all, so none is added to the level.
            if (effect <= 0)
                continue;
            CGameBoosterManager::SBooster booster;
            booster.id = id;
            booster.unlocked = true;
            booster.worn = true;
            booster.effect = effect;
            fresh.world.Boosters().AddBooster(booster);
        }
        CWorker* worker = fresh.AddWorker();
        CTestObject* stump = fresh.AddObject("stump", 5);
        ASSERT_TRUE(PersonsWorld::Queue().AddAction(stump, c.kind, E_PERFORMER_WORKER));
        fresh.Play(0.1f);
        ASSERT_EQ(worker->GetState(), CPerson::STATE_WALKING);
        auto* frames = dynamic_cast<CSpriteAnimationWidget*>(worker->GetCurrentAnimation());
        ASSERT_NE(frames, nullptr);
        EXPECT_FLOAT_EQ(frames->GetSpeed(), c.walking);
        EXPECT_EQ(worker->GetSpeedEmitter()->IsStopped(), !c.sparks);
        // Walks until the work begins. The test relies on the order of the task codes: those of
        // the walk lie below TASK_WORK. The walk to the stump's box is 470 units, about 2 s, and
        // the limit of 300 frames (6 s) ends the loop if the worker does not arrive.
        for (int i = 0; i < 300 && worker->GetTask() < CWorker::TASK_WORK; ++i)
            fresh.Play(0.02f);
        fresh.Play(0.02f);
        ASSERT_TRUE(stump->IsWorking());
        frames = dynamic_cast<CSpriteAnimationWidget*>(worker->GetCurrentAnimation());
        ASSERT_NE(frames, nullptr);
        EXPECT_FLOAT_EQ(frames->GetSpeed(), c.working);
        // The sparks belong to the walk, so they stop during the work even while the walking bonus
        // is running.
        EXPECT_TRUE(worker->GetSpeedEmitter()->IsStopped());
    }
    // The shared markers would otherwise stay as the last case left them and speed up the workers
    // of later tests.
    walk->state = CGameBonusManager::STATE_OFF;
    work->state = CGameBonusManager::STATE_OFF;
}

TEST_F(WorkerTest, TheSpeedSparksStayFarBehindTheWorkerAsItsLayerFollowsItsHeight)
{
    // Down a road along +y: the worker's layer follows its height in steps of 8 or more, the
    // sparks' layer 200 below it.
    level.world.AddPoints({TVZ::Vector(0, 400)});
    // The level starts with points 0 to 5, so the point just added has the id 6.
    level.world.Join({{0, 6}});
    CWorker* worker = level.AddWorker();
    worker->GoTo(6);
    int changes = 0;
    int layer = worker->GetLayer();
    for (int i = 0; i < 60; ++i)
    {
        level.Play(0.02f);
        SCOPED_TRACE(worker->GetPosition().y);
        const int height = static_cast<int>(worker->GetPosition().y);
        // The layer may lag behind the height, but by less than 8. With 4.6 units a frame it is
        // renewed about every second frame, which gives far more than the 10 changes asked for in
        // 60 frames.
        EXPECT_LT(std::abs(worker->GetLayer() - height), 8);
        if (worker->GetLayer() == layer)
            continue;
        layer = worker->GetLayer();
        ++changes;
        EXPECT_EQ(layer, height);
        // The 200 are subtracted before the cast, and the cast cuts toward zero. At a height of
        // 9.2 the worker's layer is 9, but the sparks' layer is -190 and not 9 - 200 = -191.
        EXPECT_EQ(worker->GetSpeedEmitter()->GetLayer(), static_cast<int>(worker->GetPosition().y - 200.0f));
    }
    EXPECT_GT(changes, 10);
}

// Walks down a ladder that lies across the first segment. The direction is 4 there, yet the
// animation index stays 2, as for any ladder point of type 2 in the table of ladders.
TEST_F(WorkerTest, OnALadderTheClimbIgnoresTheDirection)
{
    // 0 -> 1 (+x), 1 -> 6 (+y, a ladder between two ladder points), 6 -> 7.
    level.world.AddPoints({TVZ::Vector(100, 100), TVZ::Vector(100, 200)});
    level.world.Join({{1, 6}, {6, 7}});
    // Both ends of the segment get the ladder type before the worker sets out along it.
    level.Point(1)->type = 2;
    level.Point(6)->type = 2;
    CWorker* worker = level.AddWorker();
    // The route is given point by point, so the walk leads over the ladder without a search for a
    // way.
    worker->FollowRoute({0, 1, 6, 7});
    level.Play(0.6f); // on 1 -> 6, going down
    EXPECT_TRUE(worker->IsOnLadder());
    EXPECT_EQ(worker->GetDirection(), 4);
    EXPECT_EQ(worker->GetCurrentAnimation(), worker->GetAnimation(CWorker::SET_LADDER, 2));
}

// A repair normally starts as soon as the worker is inside the object's box, but at a building it
// walks on to the point itself.
TEST(WorkerArrival, InsideAnObjectsBoxButNotAtABuildingToRepair)
{
    for (bool building : {false, true})
    {
        SCOPED_TRACE(building);
        PersonsWorld fresh;
        fresh.world.Scene().GetResources().Init(10, 10, 10, 10, 10);
        CWorker* worker = fresh.AddWorker();
        CTestObject* wide = fresh.AddObject("wide", 4); // 300 wide: its box starts at x = 250
        wide->SetCategory(building ? E_OBJECT_BUILDING : E_OBJECT_PATH);
        ASSERT_TRUE(PersonsWorld::Queue().AddAction(wide, E_ACTION_REPAIR, E_PERFORMER_WORKER));
        // Long enough for the full 400 units (1.74 s) and short enough that the work of 1 s is
        // still running in both rounds: the worker that stops at the box arrives at about 1.1 s
        // and would finish at about 2.1 s.
        fresh.Play(1.9f);
        EXPECT_EQ(worker->GetState(), CPerson::STATE_STANDING);
        EXPECT_EQ(worker->GetTask(), CWorker::TASK_WORK_REPAIR);
        if (building)
        {
            EXPECT_FLOAT_EQ(worker->GetPosition().x, 400.0f);
        }
        else
        {
            // The first frame inside the box lies between 250 and about 254.6, since a frame
            // covers 4.6 units.
            EXPECT_NEAR(worker->GetPosition().x, 253.0f, 3.0f);
        }
    }
}

// The price is taken when the order is queued and given back when it is cancelled on the way: 5
// wood, 3 after the order, 5 again after the cancel. The worker is free at once, although it still
// has to walk home.
TEST_F(WorkerTest, AGuardsCancelRefundsTheOrderAndSendsTheWorkerHome)
{
    Resources().Init(0, 5, 0, 0, 0);
    CWorker* worker = level.AddWorker();
    CTestObject* rock = level.AddObject("rock", 4);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 3);
    // 115 units out, well before the rock at 400, so no work has begun that could use up the
    // price.
    level.Play(0.5f);
    worker->CancelAction();
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 5);
    EXPECT_EQ(Last(level.world.PopUps()), (std::pair<std::string, std::string>{"images/hud/tools/wood_big.png", "+2"}));
    EXPECT_EQ(worker->GetAction(), nullptr);
    EXPECT_EQ(worker->GetTask(), CWorker::TASK_GO_HOME);
    EXPECT_TRUE(worker->IsFree());
    EXPECT_EQ(worker->GetTargetPoint(), 0);
    EXPECT_FALSE(PersonsWorld::Queue().HasAction(rock));
    // Without an order nothing happens.
    worker->CancelAction();
    // A second refund would show here as 7 wood.
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 5);
    level.Play(1.0f);
    // The cancelled worker does not go on to the rock, and no order is left that could send
    // another.
    EXPECT_FALSE(rock->IsWorking());
}

// Steps an animation through one full cycle and counts what its frames set off: hits on the
// order's object for some sets, sounds for others. The frames act through the worker's current
// order, so the order is set first although no work is running.
TEST_F(WorkerTest, TheWorkAnimationsStrikeAtTheirFrames)
{
    CWorker* worker = level.AddWorker();
    CTestObject* rock = level.AddObject("rock", 0);
    auto order = std::make_shared<SGameAction>();
    order->object.Reset(rock);
    worker->SetAction(order, false);
    const struct
    {
        int set;
        int hits; // in one cycle of the animation's frames
        const char* sound;
    } cases[] = {
        {CWorker::SET_CLEAR, 2, nullptr},   {CWorker::SET_TEAR, 4, nullptr},
        {CWorker::SET_REPAIR, 2, nullptr},  {CWorker::SET_HARVEST, 0, "game_carry_tree"},
        {CWorker::SET_CUSTOM, 0, nullptr},  {CWorker::SET_REMOVE_TOWER, 0, "game_2_shoot"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.set);
        auto* frames = dynamic_cast<CSpriteAnimationWidget*>(worker->GetAnimation(c.set, 3));
        ASSERT_NE(frames, nullptr);
        // The rock and the sound log are shared by the cases, so both start at zero for each set.
        rock->hits = 0;
        level.world.sounds.clear();
        const size_t count = frames->GetFrames().size();
        for (size_t i = 0; i < count; ++i)
            frames->Step();
        EXPECT_EQ(rock->hits, c.hits);
        if (c.sound)
        {
            // Harvesting sounds twice in a cycle, the shot at the tower once.
            EXPECT_EQ(Sounds(c.sound), c.set == CWorker::SET_HARVEST ? 2 : 1);
        }
    }
    // Without an order there is nothing to strike, and the tower's shot is silent.
    worker->SetAction(nullptr, false);
    level.world.sounds.clear();
    for (int set : {CWorker::SET_CLEAR, CWorker::SET_REMOVE_TOWER})
    {
        auto* frames = dynamic_cast<CSpriteAnimationWidget*>(worker->GetAnimation(set, 3));
        for (size_t i = 0; i < frames->GetFrames().size(); ++i)
            frames->Step();
    }
    // The last case of the table left the count at 0, so any hit here would come from the steps
    // without an order.
    EXPECT_EQ(rock->hits, 0);
    EXPECT_EQ(Sounds("game_2_shoot"), 0);
}

// Foretells the voice from the same random numbers that the worker will draw. The first draw
// decides whether it speaks, the second which of five voices it uses: a first draw of 61 gives 61
// % 41 = 20 and speaks, 62 gives 21 and stays silent; a second draw of 7 picks voice 7 % 5 + 1 =
// 3.
TEST_F(WorkerTest, TheClickVoiceSpeaksOn21Of41Draws)
{
    CWorker* worker = level.AddWorker();
    int spoken = 0;
    for (unsigned seed = 1; seed <= 200; ++seed)
    {
        TVZ::SRand(seed);
        const int draw = TVZ::Rand();
        const int pick = TVZ::Rand();
        // Seeded again so that PlayClickVoice sees the two numbers just read. Any further draw
        // before the call would shift them and break the forecast.
        TVZ::SRand(seed);
        level.world.sounds.clear();
        worker->PlayClickVoice();
        if (draw % 41 < 21)
        {
            ++spoken;
            EXPECT_EQ(level.world.sounds, (std::vector<std::string>{"person_zombie_" + std::to_string(pick % 5 + 1)}));
        }
        else
        {
            EXPECT_TRUE(level.world.sounds.empty());
        }
    }
    // Makes sure that the seeds reached the speaking branch at all.
    EXPECT_GT(spoken, 0);
    // Another look speaks with the other voices.
    worker->SetSkin("xml/screens/game/zarvokh.xml");
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        TVZ::SRand(seed);
        level.world.sounds.clear();
        worker->PlayClickVoice();
        // A silent draw leaves the log empty and passes; a voice that is heard must be one of the
        // two that go with this look.
        for (const std::string& name : level.world.sounds)
            EXPECT_TRUE(name == "person_prince_1" || name == "person_prince_2") << name;
    }
}

// Resets a worker in the middle of an order, on a ladder and nearly transparent, so that every
// part of its state differs from what the reset must restore: visibility, colour, task, order,
// walk and speed.
TEST_F(WorkerTest, ResetSendsItHomeHiddenAndFree)
{
    CWorker* worker = level.AddWorker();
    CTestObject* rock = level.AddObject("rock", 3);
    level.Point(1)->type = 2;
    // Pays for the 2 wood that the rock needs, so that the order is accepted.
    level.world.Scene().GetResources().Init(10, 10, 10, 10, 10);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    level.Play(0.6f); // on the ladder after point 1
    ASSERT_TRUE(worker->IsOnLadder());
    TVZ::Color faded;
    faded.SetA(10);
    worker->SetColor(faded, true);
    worker->Reset();
    EXPECT_FALSE(worker->IsVisible());
    EXPECT_EQ(worker->GetColor().GetA(), 255u);
    EXPECT_TRUE(worker->IsFree());
    // The reset sets TASK_AT_HOME, unlike a delivery, after which the task is still going home.
    EXPECT_EQ(worker->GetTask(), CWorker::TASK_AT_HOME);
    EXPECT_EQ(worker->GetAction(), nullptr);
    EXPECT_EQ(worker->GetState(), CPerson::STATE_STANDING);
    EXPECT_FALSE(worker->IsOnLadder());
    EXPECT_FLOAT_EQ(worker->GetSpeed(), CWorker::WALK_SPEED);
    // The emitters are siblings of the worker and not its children, so they have to be taken out
    // of the old parent separately; removing the worker alone would leave them in the former
    // level.
    EXPECT_EQ(worker->GetSpeedEmitter()->GetParent(), nullptr);
    EXPECT_EQ(worker->GetWorkEmitter()->GetParent(), nullptr);
    // Placed on the next level, the emitters follow it there.
    level.world.Layer().RemoveChild(worker);
    // Adding the worker to a new parent is enough to bring the speed emitter along; no look has to
    // be set again.
    level.world.SceneContainer().AddChild(worker);
    EXPECT_EQ(worker->GetSpeedEmitter()->GetParent(), &level.world.SceneContainer());
}
