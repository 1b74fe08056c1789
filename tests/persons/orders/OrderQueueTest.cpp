// The order queue: finding orders, the route check and the start points; the outcome of an
// order by the game mode, the performers, guards, roads and needs; the toggle, the arrows, the
// dots of a barred road, removals, and orders whose object went.
#include "../../level/LevelFixture.h"
#include "../PersonsWorld.h"
#include "ConsoleCapture.h"
#include "ListEnds.h"

#include "objects/GuardPathObject.h"
#include "persons/Companion.h"
#include "persons/Guard.h"
#include "persons/Master.h"
#include "persons/Zarvokh.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/GameAction.h"
#include "persons/orders/GameActionManager.h"
#include "persons/orders/PerformerType.h"
#include "play/GameResources.h"
#include "play/InfoPanel.h"
#include "ui/ImageWidget.h"
#include "ui/TextWidget.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The queue is one for the run: each test leaves it empty. The field is a line 0 - 1 - 2 - 3
// with the house on point 0.
class OrderQueue : public ::testing::Test
{
protected:
    // The queue is emptied here as well as afterwards, because it is shared by all tests of the
    // run and an order left by another suite would show up in this one.
    void SetUp() override
    {
        level.AddPoints(4);
        level.AddEdges("0-1 1-2 2-3");
        Field().SetHousePoint(Field().FindPoint(0));
        Queue().Clear();
    }
    // Runs before the fixture's members are destroyed, so the level and its field still exist
    // while the queue lets go of its orders.
    void TearDown() override { Queue().Clear(); }

    CField& Field() { return level.Field(); }
    static CGameActionManager& Queue() { return CGameActionManager::GetInstance(); }
    // Makes a record that names only its object and does not queue it; the kind and the performer
    // keep their defaults, since these tests look only at the links.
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
    // Queuing also sets the link from the object back to its order, so both sides can be asked.
    EXPECT_EQ(tree.GetQueuedAction(), order);
    // The queue is given the bare pointer and only drops its own share; the test's shared pointer
    // keeps the record alive for the checks below.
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

// CheckRoute answers whether the target can be reached and hands the way back through its last
// argument, replacing what was there: the four points of the first call are gone after the second.
TEST_F(OrderQueue, RouteCheck)
{
    CBasePathObject target;
    // The target is given a point but is not added to the field, so the only object that can stand
    // in the way is the one placed on point 2 later.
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
    // The field remembers which object stopped the search, so a caller can find the culprit after
    // the refusal.
    EXPECT_EQ(Field().GetFirstBlocker(), block);
    // An object on no point cannot be reached.
    CBasePathObject loose;
    EXPECT_FALSE(CGameActionManager::CheckRoute(&loose, Field().FindPoint(0), route));
}

TEST_F(OrderQueue, StartPointsOfThePerformers)
{
    // With no building and no master point set, all three fall back to the house on point 0. These
    // checks must come first, as the lines below replace the fallbacks one by one.
    EXPECT_EQ(CGameActionManager::GetStartPoint(E_PERFORMER_WORKER), Field().FindPoint(0));
    EXPECT_EQ(CGameActionManager::GetStartPoint(E_PERFORMER_COMPANION), Field().FindPoint(0));
    EXPECT_EQ(CGameActionManager::GetStartPoint(E_PERFORMER_MASTER), Field().FindPoint(0));
    CZarvokh hero;
    hero.Init();
    hero.SetHome(Field().FindPoint(1));
    Field().GetPersons().SetZarvokh(&hero);
    // The hero starts from his home and not from the house, so moving the house would not move
    // him.
    EXPECT_EQ(CGameActionManager::GetStartPoint(E_PERFORMER_ZARVOKH), Field().FindPoint(1));
    CBasePathObject warriors;
    warriors.SetPoint(Field().FindPoint(2));
    Field().SetWarriorBuilding(&warriors);
    // The warrior building moves the companion's start alone; the master's is set separately by
    // his own point.
    EXPECT_EQ(CGameActionManager::GetStartPoint(E_PERFORMER_COMPANION), Field().FindPoint(2));
    Field().SetMasterPoint(Field().FindPoint(3));
    EXPECT_EQ(CGameActionManager::GetStartPoint(E_PERFORMER_MASTER), Field().FindPoint(3));
}

// --- orders of the player in a level with persons --------------------------------------------------


using persons_test::CTestObject;
using persons_test::PersonsWorld;
using TVZ::tarvel::Create;
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::CImageWidget;

namespace
{
// The fixture for orders placed the way a player's click does, through AddAction: with the checks,
// the payment, the arrow and the sound. Each test starts with 10 of every resource, so the rock's
// price of 2 wood shows as 8 left.
class OrdersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        level.world.Player().SetVoicesEnabled(false);
        Resources().Init(10, 10, 10, 10, 10);
    }
    CGameResources& Resources() { return level.world.Scene().GetResources(); }
    CInfoPanel& Panel() { return level.world.Panel(); }
    // The panel's caption once its fill ran (the next frame).
    std::string Message()
    {
        // The panel is filled a frame after the refusal, so reading the caption at once would give
        // the old text.
        level.Play(0.02f);
        return Panel().GetCaption();
    }
    static CBaseWidget* Arrows() { return g_GameScene->GetArrowContainer(); }

    PersonsWorld level;
};
} // namespace

// One row per outcome of AddAction. Relaxed and multiclick modes accept an order for a busy
// performer, but not for a companion or master who is not there at all. A guard refuses ordinary
// orders and lets the companion's fight, tower and repair through.
TEST(OrderOutcome, Table)
{
    // Bits, so a row can combine them: WORKER_FREE | GUARD is a level with a free worker and a
    // guard. With neither worker bit set there is no worker, and likewise for the companion and
    // the master.
    enum Setup
    {
        WORKER_FREE = 1,
        WORKER_BUSY = 2,
        HERO_BUSY = 4,
        GUARD = 8,
        COMPANION_FREE = 16,
        COMPANION_BUSY = 32,
        MASTER_FREE = 64,
        MASTER_BUSY = 128,
        BLOCKED = 256,
        POOR = 512,
        ON_START = 1024
    };
    const struct
    {
        const char* name;
        int mode;
        int setup;
        int kind;
        int performer;
        // Both the expected return value of AddAction and whether the order is in the queue
        // afterwards.
        bool queued;
        const char* message; // "" for none
    } cases[] = {
        {"accepted", GAME_MODE_NORMAL, WORKER_FREE, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER, true, ""},
        {"busy workers", GAME_MODE_NORMAL, WORKER_BUSY, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER, false,
         "error_no_free_worker"},
        {"busy workers, multiclick", GAME_MODE_MULTICLICK, WORKER_BUSY, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER, true,
         ""},
        {"busy workers, relaxed", GAME_MODE_RELAXED, WORKER_BUSY, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER, true, ""},
        {"busy hero", GAME_MODE_NORMAL, HERO_BUSY, E_ACTION_ZARVOKH_CUSTOM, E_PERFORMER_ZARVOKH, false,
         "error_no_free_hero"},
        {"busy hero, relaxed", GAME_MODE_RELAXED, HERO_BUSY, E_ACTION_ZARVOKH_CUSTOM, E_PERFORMER_ZARVOKH, true, ""},
        {"guard", GAME_MODE_NORMAL, WORKER_FREE | GUARD, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER, false,
         "error_guard_on_road"},
        {"guard, fight", GAME_MODE_NORMAL, COMPANION_FREE | GUARD, E_ACTION_COMPANION_FIGHT_GUARD, E_PERFORMER_COMPANION,
         true, ""},
        {"guard, tower", GAME_MODE_NORMAL, COMPANION_FREE | GUARD, E_ACTION_COMPANION_TOWER, E_PERFORMER_COMPANION, true,
         ""},
        {"guard, repair", GAME_MODE_NORMAL, COMPANION_FREE | GUARD, E_ACTION_COMPANION_REPAIR, E_PERFORMER_COMPANION,
         true, ""},
        {"guard, mummy", GAME_MODE_NORMAL, COMPANION_FREE | GUARD, E_ACTION_COMPANION_FIGHT_MUMMY,
         E_PERFORMER_COMPANION, false, "error_guard_on_road"},
        {"no companion", GAME_MODE_NORMAL, 0, E_ACTION_COMPANION_ATTACK, E_PERFORMER_COMPANION, false,
         "error_no_active_companion"},
        {"no companion, relaxed", GAME_MODE_RELAXED, 0, E_ACTION_COMPANION_ATTACK, E_PERFORMER_COMPANION, false,
         "error_no_active_companion"},
        {"busy companion", GAME_MODE_NORMAL, COMPANION_BUSY, E_ACTION_COMPANION_ATTACK, E_PERFORMER_COMPANION, false,
         "error_no_free_companion"},
        {"busy companion, relaxed", GAME_MODE_RELAXED, COMPANION_BUSY, E_ACTION_COMPANION_ATTACK, E_PERFORMER_COMPANION,
         true, ""},
        {"no master", GAME_MODE_NORMAL, 0, E_ACTION_MASTER_REPAIR, E_PERFORMER_MASTER, false, "error_no_active_master"},
        {"busy master", GAME_MODE_NORMAL, MASTER_BUSY, E_ACTION_MASTER_REPAIR, E_PERFORMER_MASTER, false,
         "error_no_free_master"},
        {"free master", GAME_MODE_NORMAL, MASTER_FREE, E_ACTION_MASTER_REPAIR, E_PERFORMER_MASTER, true, ""},
        {"busy master, relaxed", GAME_MODE_RELAXED, MASTER_BUSY, E_ACTION_MASTER_REPAIR, E_PERFORMER_MASTER, true, ""},
        {"busy master, multiclick", GAME_MODE_MULTICLICK, MASTER_BUSY, E_ACTION_MASTER_REPAIR, E_PERFORMER_MASTER, true,
         ""},
        {"no master, relaxed", GAME_MODE_RELAXED, 0, E_ACTION_MASTER_REPAIR, E_PERFORMER_MASTER, false,
         "error_no_active_master"},
        {"busy companion, multiclick", GAME_MODE_MULTICLICK, COMPANION_BUSY, E_ACTION_COMPANION_ATTACK,
         E_PERFORMER_COMPANION, true, ""},
        {"busy hero, multiclick", GAME_MODE_MULTICLICK, HERO_BUSY, E_ACTION_ZARVOKH_CUSTOM, E_PERFORMER_ZARVOKH, true,
         ""},
        {"poor", GAME_MODE_NORMAL, WORKER_FREE | POOR, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER, false,
         "error_not_enough_resources"},
        {"blocked", GAME_MODE_NORMAL, WORKER_FREE | BLOCKED, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER, false,
         "error_path_blocked"},
        {"on the start point", GAME_MODE_NORMAL, WORKER_FREE | ON_START, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER,
         true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh level for each row, so no person, object or payment carries over from the one
        // before.
        PersonsWorld level;
        level.world.Player().SetMode(static_cast<EGameMode>(c.mode));
        level.world.Player().SetVoicesEnabled(false);
        CGameResources& resources = level.world.Scene().GetResources();
        // The second amount is the wood. A poor level has 1, one short of the rock's price of 2.
        resources.Init(10, c.setup & POOR ? 1 : 10, 10, 10, 10);
        if (c.setup & (WORKER_FREE | WORKER_BUSY))
            level.AddWorker()->SetFree(!(c.setup & WORKER_BUSY));
        // The hero is in every row, free unless HERO_BUSY is set, so there is no row for an absent
        // hero.
        level.AddHero()->SetFree(!(c.setup & HERO_BUSY));
        if (c.setup & GUARD)
        {
            // The guard is given no point of his own: being on the field's list of guards is
            // enough to refuse the order.
            auto* guard = Create<CGuard>();
            level.world.Layer().AddChild(guard);
            level.Field().GetPersons().AddGuard(guard);
        }
        if (c.setup & (COMPANION_FREE | COMPANION_BUSY))
        {
            auto* companion = Create<CCompanion>();
            companion->SetFree(!(c.setup & COMPANION_BUSY));
            level.world.Layer().AddChild(companion);
            companion->PlaceAtPoint(0);
            level.Field().GetPersons().SetCompanion(companion);
        }
        if (c.setup & (MASTER_FREE | MASTER_BUSY))
        {
            auto* master = Create<CMaster>();
            master->SetFree(!(c.setup & MASTER_BUSY));
            level.world.Layer().AddChild(master);
            master->PlaceAtPoint(0);
            level.Field().GetPersons().SetMaster(master);
        }
        // A blocking object on point 2 lies between the start on point 0 and the rock on point 3.
        if (c.setup & BLOCKED)
            level.AddObject("quick_rock", 2)->blocking = true;
        // On point 0 the rock shares the start point, where the route is empty. An empty route has
        // to count as reachable and not as barred.
        CTestObject* rock = level.AddObject("rock", c.setup & ON_START ? 0 : 3);
        // Building the level may have played sounds; only those of the click are to be counted.
        level.world.sounds.clear();
        EXPECT_EQ(PersonsWorld::Queue().AddAction(rock, c.kind, c.performer), c.queued);
        EXPECT_EQ(PersonsWorld::Queue().HasAction(rock), c.queued);
        // The queue was checked before this frame, because the frame may already hand the order to
        // a performer. The caption needs the frame to be filled.
        level.Play(0.02f);
        EXPECT_EQ(level.world.Panel().GetCaption(), c.message);
        const auto played = [&level](const char* name) {
            return std::count(level.world.sounds.begin(), level.world.sounds.end(), name);
        };
        // Exactly one of the two sounds plays for each click, and each refusal shares the same one
        // whatever its reason.
        EXPECT_EQ(played("game_queue_add"), c.queued ? 1 : 0);
        EXPECT_EQ(played("game_path_blocked"), c.queued ? 0 : 1);
        // A refusal pays nothing and queues nothing; an order pays the rock's 2 wood.
        EXPECT_EQ(resources.Get(E_RESOURCE_WOOD), c.setup & POOR ? 1 : c.queued ? 8 : 10);
    }
}

TEST(OrderVoices, OnlyAFreePerformerSpeaksAndOnlyWithVoicesOn)
{
    // Relaxed mode queues an order for a busy performer too: only the voice tells them apart.
    const struct
    {
        const char* name;
        int performer;
        int kind;
        bool busy;
        bool voices;
        const char* voice; // the prefix of the one voice played, "" for none
    } cases[] = {
        {"free hero", E_PERFORMER_ZARVOKH, E_ACTION_ZARVOKH_CUSTOM, false, true, "person_zarvokh_"},
        {"busy hero", E_PERFORMER_ZARVOKH, E_ACTION_ZARVOKH_CUSTOM, true, true, ""},
        {"free hero, voices off", E_PERFORMER_ZARVOKH, E_ACTION_ZARVOKH_CUSTOM, false, false, ""},
        {"free companion", E_PERFORMER_COMPANION, E_ACTION_COMPANION_ATTACK, false, true, "person_companion_"},
        {"busy companion", E_PERFORMER_COMPANION, E_ACTION_COMPANION_ATTACK, true, true, ""},
        {"free companion, voices off", E_PERFORMER_COMPANION, E_ACTION_COMPANION_ATTACK, false, false, ""},
        {"free master", E_PERFORMER_MASTER, E_ACTION_MASTER_REPAIR, false, true, ""},
        {"busy workers", E_PERFORMER_WORKER, E_ACTION_CLEAR_OBSTACLE, true, true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PersonsWorld level;
        level.world.Player().SetMode(GAME_MODE_RELAXED);
        level.world.Player().SetVoicesEnabled(c.voices);
        level.world.Scene().GetResources().Init(10, 10, 10, 10, 10);
        // The busy flag of a row applies to its own performer only; the other three stay free, so
        // a voice from one of them would be noticed.
        level.AddWorker()->SetFree(!(c.busy && c.performer == E_PERFORMER_WORKER));
        level.AddHero()->SetFree(!(c.busy && c.performer == E_PERFORMER_ZARVOKH));
        auto* companion = Create<CCompanion>();
        companion->SetFree(!(c.busy && c.performer == E_PERFORMER_COMPANION));
        level.world.Layer().AddChild(companion);
        companion->PlaceAtPoint(0);
        level.Field().GetPersons().SetCompanion(companion);
        auto* master = Create<CMaster>();
        master->SetFree(!(c.busy && c.performer == E_PERFORMER_MASTER));
        level.world.Layer().AddChild(master);
        master->PlaceAtPoint(0);
        level.Field().GetPersons().SetMaster(master);
        CTestObject* rock = level.AddObject("rock", 3);
        level.world.sounds.clear();
        // Has to succeed in every row, busy or not, or the silence checked below would only prove
        // a refusal.
        ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, c.kind, c.performer));
        std::vector<std::string> voices;
        // The click also plays the queue's own sound, so the voices are picked out by their common
        // prefix.
        for (const std::string& sound : level.world.sounds)
        {
            // With a start position of 0, rfind can match only at the beginning, which makes this
            // a test for a prefix.
            if (sound.rfind("person_", 0) == 0)
                voices.push_back(sound);
        }
        // The text after << is evaluated only when the check fails, so front() is never called on
        // an empty list.
        if (*c.voice == '\0')
            EXPECT_TRUE(voices.empty()) << voices.front();
        else
        {
            // Stops here unless there is exactly one voice, since the next line reads the first.
            // Only its prefix is compared, so any line of that person will do.
            ASSERT_EQ(voices.size(), 1u);
            EXPECT_EQ(voices[0].rfind(c.voice, 0), 0u) << voices[0];
        }
    }
}

// The refusal for want of resources also fills a line of the panel with the price, so the player
// sees what to collect.
TEST_F(OrdersTest, AShortfallListsWhatIsMissingInThePanel)
{
    level.AddWorker();
    Resources().Init(0, 0, 0, 0, 0);
    CTestObject* rock = level.AddObject("rock", 3);
    EXPECT_FALSE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    EXPECT_EQ(Message(), "error_not_enough_resources");
    // Read after Message(), whose frame is what fills the panel.
    const CInfoPanel::SLine& need = Panel().GetLines()[0];
    EXPECT_EQ(need.kind, E_INFO_LINE_NEED);
    EXPECT_EQ(need.items, (CPerformer::Items{{"wood", 2}}));
    // Forced missing: the count is in the not-enough colour.
    EXPECT_EQ(Panel().GetCount(0, 0)->GetOwnColor().GetPackedColor(), Panel().GetNotEnoughColor().GetPackedColor());
}

// AddAction works as a toggle on an object whose order still waits: it takes the order back,
// returns the price and reports false, because nothing is queued when it ends.
TEST_F(OrdersTest, ASecondClickCancelsAWaitingOrderAndAThirdQueuesItAgain)
{
    CTestObject* rock = level.AddObject("rock", 3);
    level.world.Player().SetMode(GAME_MODE_RELAXED); // orders wait: nobody is there to take them
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    // The pointer stays usable after the order is gone, because the arrow belongs to the queue's
    // pool and not to the record.
    CBaseWidget* arrow = rock->GetQueuedAction()->arrow.Get();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 8);
    // A double click: the arrow is still fading in.
    level.Play(0.1f);
    level.world.sounds.clear();
    EXPECT_FALSE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    EXPECT_EQ(level.world.sounds, std::vector<std::string>{"game_queue_remove"});
    // 8 + 2 = 10: the whole price comes back, and the pop-up shows the same +2.
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 10);
    EXPECT_EQ(Last(level.world.PopUps()), (std::pair<std::string, std::string>{"images/hud/tools/wood_big.png", "+2"}));
    EXPECT_FALSE(PersonsWorld::Queue().HasAction(rock));
    // Time for the fade-out to finish. Until then the arrow is still attached, and only after it
    // may the pool give it out again.
    level.Play(0.5f);
    // The arrow faded out and is free again.
    EXPECT_EQ(arrow->GetParent(), nullptr);
    EXPECT_EQ(arrow->GetColor().GetA(), 0u);
    EXPECT_TRUE(PersonsWorld::Queue().IsArrowFree(0));
    // The cancelled order leaves no trace on the object, so the third click pays and queues as the
    // first did.
    EXPECT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 8);
}

// Once a performer has taken the order, the toggle no longer applies: no cancel, no refund and no
// second order. The only worker is busy by then, and still no error shows, so the object's own
// order is looked at before the search for a free worker.
TEST_F(OrdersTest, AClickOnAnOrderBeingCarriedOutDoesNothing)
{
    level.AddWorker();
    CTestObject* rock = level.AddObject("rock", 4);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    level.Play(0.1f); // the worker walks to it
    level.world.sounds.clear();
    // Wiped so that a text found afterwards can only come from the second click.
    Panel().SetCaption("");
    EXPECT_FALSE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    EXPECT_TRUE(level.world.sounds.empty());
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 8);
    // The order is still there and still the only one.
    EXPECT_EQ(PersonsWorld::Queue().GetActions().size(), 1u);
}

TEST_F(OrdersTest, TheArrowFadesInOverTheObject)
{
    level.world.Player().SetMode(GAME_MODE_RELAXED);
    CTestObject* rock = level.AddObject("rock", 3, -20);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    const std::shared_ptr<SGameAction> order = rock->GetQueuedAction();
    CImageWidget* arrow = PersonsWorld::Queue().GetArrow(0);
    ASSERT_EQ(order->arrow.Get(), arrow);
    EXPECT_FALSE(PersonsWorld::Queue().IsArrowFree(0));
    EXPECT_EQ(arrow->GetTextureName(), CGameActionManager::ARROW_PICTURE);
    EXPECT_EQ(arrow->GetParent(), Arrows());
    // Point 3 lies at x = 300, and the object's own offset of -20 is carried over, so the arrow
    // stands at the object and not at its point.
    EXPECT_EQ(arrow->GetPosition(), TVZ::Vector(300, -20));
    // The top byte is the alpha: white and fully transparent in the frame of the click.
    EXPECT_EQ(arrow->GetColor().GetPackedColor(), 0x00FFFFFFu);
    EXPECT_FLOAT_EQ(arrow->GetScale().x, 0.5f);
    // The record keeps a link to the running fade-in, so that a removal can find it and finish it
    // early. Once the fade has ended the link reads as none.
    EXPECT_NE(order->arrowQueue.Get(), nullptr);
    level.Play(0.3f);
    EXPECT_EQ(arrow->GetColor().GetA(), 255u);
    EXPECT_EQ(order->arrowQueue.Get(), nullptr);
}

// The pool has a fixed number of arrows. An order beyond it is still accepted; it points at arrow
// 0, which another order uses too, and an error goes to the console.
TEST_F(OrdersTest, WithEveryArrowInUseTheFirstIsShared)
{
    level.world.Player().SetMode(GAME_MODE_RELAXED);
    std::vector<CTestObject*> rocks;
    // One object more than there are arrows. Rocks at 2 wood each would use up the 10 in stock
    // after five orders.
    for (int i = 0; i < CGameActionManager::ARROWS + 1; ++i)
        rocks.push_back(level.AddObject("quick_rock", 3));
    ConsoleCapture console;
    for (int i = 0; i < CGameActionManager::ARROWS; ++i)
        ASSERT_TRUE(PersonsWorld::Queue().AddAction(rocks[static_cast<size_t>(i)], E_ACTION_CLEAR_OBSTACLE,
                                                    E_PERFORMER_WORKER));
    // Using the last free arrow is not yet an error; only the order after it is.
    EXPECT_FALSE(console.HasErrors());
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rocks.back(), E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    EXPECT_TRUE(console.Contains("ERROR: Increase max arrows count!"));
    EXPECT_EQ(rocks.back()->GetQueuedAction()->arrow.Get(), PersonsWorld::Queue().GetArrow(0));
}

// The refusal draws the road it would have taken. With the blocker on point 1, the part from 0 to
// 100 is green and everything from the blocker on is red.
TEST_F(OrdersTest, ABarredRoadShowsItsDotsGreenThenRedFromTheBlocker)
{
    level.AddWorker();
    CTestObject* blocker = level.AddObject("quick_rock", 1);
    blocker->blocking = true;
    CTestObject* rock = level.AddObject("rock", 2);
    EXPECT_FALSE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    EXPECT_EQ(Message(), "error_path_blocked");
    // Six steps of 16.7 per segment; a dot only more than 26 units from the one before.
    const struct
    {
        float x;
        uint32_t color;
    } expected[] = {{0.0f, 0xB900FF00}, {33.3f, 0xB900FF00}, {66.7f, 0xB900FF00},
                    {100.0f, 0xB9FF0000}, {133.3f, 0xB9FF0000}, {166.7f, 0xB9FF0000}};
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        CImageWidget* dot = PersonsWorld::Queue().GetDot(static_cast<int>(i));
        EXPECT_FALSE(PersonsWorld::Queue().IsDotFree(static_cast<int>(i)));
        EXPECT_EQ(dot->GetParent(), Arrows());
        // The first step to 16.7 is too close to the dot at 0, the second to 33.3 is far enough,
        // and so on: every second step gets a dot, three for each segment.
        EXPECT_NEAR(dot->GetPosition().x, expected[i].x, 0.1f);
        // The alpha is masked off, so only the colour itself is compared.
        EXPECT_EQ(dot->GetOwnColor().GetPackedColor() & 0x00FFFFFFu, expected[i].color & 0x00FFFFFFu);
    }
    // The six dots are all: after 166.7 none is drawn for the rock's own point at 200.
    EXPECT_TRUE(PersonsWorld::Queue().IsDotFree(static_cast<int>(std::size(expected))));
    // They grow one after another to half size, stay, and vanish in the same cascade.
    level.Play(0.5f);
    EXPECT_NEAR(PersonsWorld::Queue().GetDot(0)->GetScale().x, 0.5f, 0.01f);
    level.Play(1.0f);
    // 1.5 s after the first look the last dot of the cascade has shrunk away too, and all six are
    // back in the pool.
    EXPECT_NEAR(PersonsWorld::Queue().GetDot(5)->GetScale().x, 0.0f, 0.01f);
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_TRUE(PersonsWorld::Queue().IsDotFree(static_cast<int>(i))) << i;
}

// When the road needs more dots than there are, the last dot of the pool is moved along again and
// again instead of being left where the pool ran out, so the end of the road is still marked.
TEST(OrderDots, AFullDotPoolKeepsReusingItsLastDot)
{
    // Two segments of 5000 units: a dot about every 30 units, more than the pool holds.
    PersonsWorld level(1);
    // The level starts with one point, so these become points 1 and 2, and the road 0 - 1 - 2 is
    // 10000 units long: over 300 dots at about 30 units each.
    level.world.AddPoints({TVZ::Vector(5000, 0), TVZ::Vector(10000, 0)});
    level.world.Join({{0, 1}, {1, 2}});
    level.AddWorker();
    level.AddObject("quick_rock", 1)->blocking = true;
    CTestObject* far = level.AddObject("rock", 2);
    ASSERT_FALSE(PersonsWorld::Queue().AddAction(far, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    constexpr int last = CGameActionManager::DOTS - 1;
    // Every dot is taken once, in order along the road, until the pool runs out.
    float before = -1.0f;
    // The last dot is left out, because it is the one that gets moved and is checked on its own
    // below.
    for (int i = 0; i < last; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FALSE(PersonsWorld::Queue().IsDotFree(i));
        const float x = PersonsWorld::Queue().GetDot(i)->GetPosition().x;
        EXPECT_GT(x, before);
        before = x;
    }
    EXPECT_FLOAT_EQ(PersonsWorld::Queue().GetDot(0)->GetPosition().x, 0.0f);
    EXPECT_EQ(PersonsWorld::Queue().GetDot(0)->GetOwnColor().GetPackedColor() & 0x00FFFFFFu, 0x0000FF00u);
    // The dot before the last is still well short of the end, which proves that the pool really
    // ran out on the way.
    EXPECT_LT(before, 9500.0f);
    // The last one ends where the last dot of the road goes, red behind the blocker.
    CImageWidget* end = PersonsWorld::Queue().GetDot(last);
    EXPECT_FALSE(PersonsWorld::Queue().IsDotFree(last));
    // Within 45 units of the end at 10000, far beyond the place where it would have stood in an
    // even row.
    EXPECT_GT(end->GetPosition().x, 10000.0f - 3.0f * 15.0f);
    EXPECT_EQ(end->GetOwnColor().GetPackedColor() & 0x00FFFFFFu, 0x00FF0000u);
}

// RemoveAction only takes the order out and fades its arrow: the wood stays at 8 and no sound
// plays. Refund and cancel sound belong to the ways that withdraw an order, such as the second
// click.
TEST_F(OrdersTest, RemovingAnOrderFadesItsArrowWithoutARefund)
{
    level.world.Player().SetMode(GAME_MODE_RELAXED);
    CTestObject* rock = level.AddObject("rock", 3);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    const std::shared_ptr<SGameAction> order = rock->GetQueuedAction();
    CBaseWidget* arrow = order->arrow.Get();
    ASSERT_NE(arrow, nullptr);
    level.Play(0.1f); // half-way through the fade-in
    // The case needs a fade-in that is still running; with a whole arrow the jump below would
    // prove nothing.
    ASSERT_LT(arrow->GetColor().GetA(), 255u);
    level.world.sounds.clear();
    PersonsWorld::Queue().RemoveAction(order.get());
    // The fade-in jumps to its end: the fade-out starts from a whole arrow.
    EXPECT_EQ(order->arrowQueue.Get(), nullptr);
    EXPECT_EQ(arrow->GetColor().GetA(), 255u);
    // Half of the fade-out: the alpha is near 128 of 255 and the scale near 0.25, half of the
    // arrow's full 0.5.
    level.Play(0.1f);
    EXPECT_NEAR(arrow->GetColor().GetA(), 128, 20);
    EXPECT_NEAR(arrow->GetScale().x, 0.25f, 0.05f);
    EXPECT_FALSE(PersonsWorld::Queue().HasAction(rock));
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 8);
    EXPECT_TRUE(level.world.sounds.empty());
    level.Play(0.5f);
    EXPECT_TRUE(PersonsWorld::Queue().IsArrowFree(0));
    // Never queued, so the queue must look it up and leave everything alone when it is not found.
    SGameAction stranger;
    PersonsWorld::Queue().RemoveAction(&stranger); // unknown: nothing
}

TEST_F(OrdersTest, AWaitingOrderOfAnObjectThatWentIsDroppedAndRefunded)
{
    level.world.Player().SetMode(GAME_MODE_RELAXED);
    CTestObject* rock = level.AddObject("rock", 3);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 8);
    // Taken off the field, destroyed and purged, so the object is really gone and the pointer must
    // not be used after this. The order's link then reads as none, which is how the queue can
    // tell.
    level.Field().RemoveObject(rock);
    rock->Destroy();
    GameWorld::Purge();
    level.Play(0.5f);
    EXPECT_TRUE(PersonsWorld::Queue().GetActions().empty());
    // The price comes back although the object can no longer be asked for it.
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 10);
    EXPECT_TRUE(PersonsWorld::Queue().IsArrowFree(0));
}

// Here the order was already taken, so it is not the waiting queue but the worker's walk that has
// to notice the loss. The work never began, so the 2 wood is returned.
TEST_F(OrdersTest, AnObjectThatWentWhileTheWorkerWalkedIsRefundedAndTheWorkerGoesHome)
{
    CWorker* worker = level.AddWorker();
    CTestObject* rock = level.AddObject("rock", 4);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    // Long enough for the worker to take the order and set off, too short to reach point 4.
    level.Play(0.5f);
    level.Field().RemoveObject(rock);
    rock->Destroy();
    GameWorld::Purge();
    // Covers the rest of the way and the walk back to the start at (0, 0).
    level.Play(3.0f);
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 10);
    EXPECT_TRUE(worker->IsFree());
    EXPECT_EQ(worker->GetPosition(), TVZ::Vector(0, 0));
    EXPECT_TRUE(PersonsWorld::Queue().GetActions().empty());
}

TEST_F(OrdersTest, AnObjectThatWentDuringTheWorkFreesTheWorker)
{
    // Shortens the worker's rest, so that he is back at his start within the 2 s played at the
    // end.
    level.world.Config().SetFloat("worker_idle_time", 0.5f);
    CWorker* worker = level.AddWorker();
    CTestObject* rock = level.AddObject("stump", 1);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    level.Play(0.5f);
    // The loss must fall into the work itself; if he were still walking, this would repeat the
    // test before.
    ASSERT_EQ(worker->GetTask(), CWorker::TASK_WORK);
    level.Field().RemoveObject(rock);
    rock->Destroy();
    GameWorld::Purge();
    // A worker whose object is gone gets no end of work from it, so he has to free himself and go
    // home without it.
    level.Play(2.0f);
    EXPECT_TRUE(worker->IsFree());
    EXPECT_EQ(worker->GetPosition(), TVZ::Vector(0, 0));
}

TEST_F(OrdersTest, AtTheWinTheWaitingOrdersAndTheirMarksGo)
{
    // In normal mode the second click would be refused, as the only worker is busy with the first.
    level.world.Player().SetMode(GAME_MODE_RELAXED); // the second order waits for the one worker
    level.AddWorker();
    CTestObject* near = level.AddObject("rock", 4);
    CTestObject* far = level.AddObject("rock", 3);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(near, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    level.Play(0.1f); // the worker walks to the first
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(far, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    const std::shared_ptr<SGameAction> taken = near->GetQueuedAction();
    const std::shared_ptr<SGameAction> waiting = far->GetQueuedAction();
    ASSERT_TRUE(taken->taken);
    ASSERT_FALSE(waiting->taken);
    // Both arrows are kept here, because the checks come after the waiting order has left the
    // queue.
    CBaseWidget* waitingArrow = waiting->arrow.Get();
    CBaseWidget* takenArrow = taken->arrow.Get();
    ASSERT_NE(waitingArrow, nullptr);
    // Both orders are paid at the click, taken or not: 10 - 2 - 2 = 6.
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 6);

    level.world.Scene().SetLevelComplete(true);
    // Cleared after the win is set, so only what the following frames play is counted.
    level.world.sounds.clear();
    level.Play(0.5f);
    EXPECT_FALSE(PersonsWorld::Queue().HasAction(far));
    EXPECT_EQ(waitingArrow->GetParent(), nullptr) << "the waiting order's arrow faded out";
    // 6 + 2 = 8: only the waiting order is refunded. The price of the one under way stays spent.
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 8) << "what the waiting order paid came back";
    // Withdrawn by the game, not by the player: no cancel sound.
    EXPECT_EQ(std::count(level.world.sounds.begin(), level.world.sounds.end(), "game_queue_remove"), 0);
    // The order on its way stays with its mark until its worker is done with it.
    EXPECT_TRUE(PersonsWorld::Queue().HasAction(near));
    EXPECT_EQ(takenArrow->GetParent(), Arrows());
}

TEST_F(OrdersTest, ANewLevelEmptiesTheQueueAndFreesItsMarks)
{
    level.world.Player().SetMode(GAME_MODE_RELAXED);
    CTestObject* rock = level.AddObject("rock", 3);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    CImageWidget* arrow = PersonsWorld::Queue().GetArrow(0);
    // Unlike a removal, this takes the arrow off at once: the checks follow without a played
    // frame, so there is no fade to wait for.
    PersonsWorld::Queue().Clear();
    EXPECT_TRUE(PersonsWorld::Queue().GetActions().empty());
    EXPECT_EQ(arrow->GetParent(), nullptr);
    EXPECT_TRUE(PersonsWorld::Queue().IsArrowFree(0));
    // The pool outlives the level's widgets.
    EXPECT_TRUE(arrow->IsPersistent());
}

// An arrow in the shared container would stay behind when the guard walks on, so for a fight it
// becomes a child of the guard himself.
TEST_F(OrdersTest, AFightOrdersArrowWalksWithTheGuard)
{
    auto* companion = Create<CCompanion>();
    level.world.Layer().AddChild(companion);
    companion->PlaceAtPoint(0);
    level.Field().GetPersons().SetCompanion(companion);
    auto* guard = Create<CGuard>();
    level.world.Layer().AddChild(guard);
    guard->PlaceAtPoint(3);
    auto* spot = Create<CGuardPathObject>();
    spot->PlaceAtPoint(level.Point(3));
    level.Field().AddObject(spot);
    level.world.Layer().AddChild(spot);
    // The order is for the spot, not for the guard. This link is what leads from the order's
    // object to the person who carries the arrow.
    spot->SetPerson(guard);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(spot, E_ACTION_COMPANION_FIGHT_GUARD, E_PERFORMER_COMPANION));
    CBaseWidget* arrow = spot->GetQueuedAction()->arrow.Get();
    EXPECT_EQ(arrow->GetParent(), guard);
    // Relative to the guard now, so zero puts it on his own origin wherever he goes.
    EXPECT_EQ(arrow->GetPosition(), TVZ::Vector());
    EXPECT_EQ(arrow->GetLayer(), 2);
    // Any other kind stands over the object in the arrow container.
    CTestObject* rock = level.AddObject("rock", 4);
    // No frame has run since the first order, so it is still untaken and the companion is free to
    // be given a second one.
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_COMPANION_ATTACK, E_PERFORMER_COMPANION));
    EXPECT_EQ(rock->GetQueuedAction()->arrow.Get()->GetParent(), Arrows());
}
