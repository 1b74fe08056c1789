// Persons and orders when things go away under them: a performer deleted on its way, the road's
// points gone mid-walk, a level left while persons walk and work, a cancel during the work.
#include "CharactersWorld.h"
#include "ConsoleCapture.h"
#include "PersonsWorld.h"

#include "persons/PersonsPool.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "play/GameResources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using persons_test::CTestObject;
using persons_test::PersonsWorld;

namespace
{
// Shares one persons world with five resources at 10 each, so the totals in the tests below show
// exactly what was paid and received.
class BadInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        level.world.Player().SetVoicesEnabled(false);
        Resources().Init(10, 10, 10, 10, 10);
    }
    CGameResources& Resources() { return level.world.Scene().GetResources(); }

    PersonsWorld level;
};
} // namespace

TEST_F(BadInputTest, AnOrderWhosePerformerWentWaitsForAnother)
{
    CWorker* first = level.AddWorker();
    CTestObject* rock = level.AddObject("rock", 4);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    level.Play(0.3f);
    // The worker must hold the very order that the rock queued; otherwise deleting him would not
    // test a lost performer.
    ASSERT_EQ(first->GetAction(), rock->GetQueuedAction());
    level.world.Layer().RemoveChild(first);
    first->Destroy();
    GameWorld::Purge();
    // The purge leaves the world's own list with a pointer to the deleted worker, so the list is
    // emptied before time runs on.
    level.workers.clear();
    level.Play(0.1f);
    EXPECT_TRUE(PersonsWorld::Queue().HasAction(rock));
    // The order survives its performer and is open again, which lets the second worker take it up.
    EXPECT_FALSE(rock->GetQueuedAction()->taken);
    CWorker* second = level.AddWorker();
    level.Play(3.0f);
    EXPECT_TRUE(rock->IsTaked());
    EXPECT_FALSE(second->GetAction() == nullptr);
    // Paid once.
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 8);
}

TEST_F(BadInputTest, APersonWhoseRoadWentStopsWithoutHarm)
{
    CWorker* worker = level.AddWorker();
    worker->GoTo(5);
    level.Play(0.3f);
    // Removes the points while the worker is between two of them. His pointers to the last point
    // and to his home must become null, as the next updates would otherwise use deleted points.
    level.Field().Clear();
    EXPECT_EQ(worker->GetFromPoint(), nullptr);
    EXPECT_EQ(worker->GetHome(), nullptr);
    level.Play(3.0f);
    EXPECT_EQ(worker->GetState(), CPerson::STATE_STANDING);
    // A walk towards a lost point could divide by a bad distance; a finite x shows that no such
    // value reached the position.
    EXPECT_TRUE(std::isfinite(worker->GetPosition().x));
}

TEST_F(BadInputTest, ALevelLeftWhilePersonsWalkAndWork)
{
    level.world.Config().SetInt("max_workers", 2);
    CPersonsPool& pool = CPersonsPool::GetInstance();
    // These persons belong to the pool and not to the level, so they are placed by hand: home
    // first, then the layer, then the point to stand on.
    pool.CreatePersons();
    std::vector<CWorker*> workers = pool.GetWorkers();
    CZarvokh* hero = pool.GetHero();
    for (CWorker* worker : workers)
    {
        worker->SetHome(level.Point(0));
        level.world.Layer().AddChild(worker);
        worker->PlaceAtPoint(0);
    }
    hero->SetHome(level.Point(1));
    level.world.Layer().AddChild(hero);
    hero->PlaceAtPoint(1);
    // The field has to know the pooled persons as well, since the orders below are given to its
    // workers and hero.
    level.Field().GetPersons().SetWorkers(workers);
    level.Field().GetPersons().SetZarvokh(hero);
    CTestObject* rock = level.AddObject("stump", 2);
    CTestObject* pile = level.AddObject("slow_pile", 5);
    CTestObject* bat = level.AddObject("stump", 3);
    level.Point(2)->type = 4;
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(pile, E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER));
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(bat, E_ACTION_ZARVOKH_SUPER, E_PERFORMER_ZARVOKH));
    level.Play(1.0f); // one works at the rock, one walks to the pile, the hero flies as a bat

    // The level's layer goes with its objects; the pooled persons stay, detached.
    level.Field().Clear();
    level.world.Layer().Destroy();
    GameWorld::Purge();
    for (CWorker* worker : workers)
        EXPECT_EQ(worker->GetParent(), nullptr);
    EXPECT_EQ(hero->GetParent(), nullptr);
    // The orders still stand in the queue while their objects and layer are gone, so this update
    // has to cope with targets that no longer exist.
    PersonsWorld::Queue().Update(0.02f);
    PersonsWorld::Queue().Clear();

    // The next level takes them in again.
    pool.ResetPersons();
    level.world.AddPoints({TVZ::Vector(0, 0), TVZ::Vector(100, 0)});
    level.world.Join({{0, 1}});
    for (CPerson* person : std::vector<CPerson*>{workers[0], hero})
    {
        level.world.SceneContainer().AddChild(person);
        person->SetHome(level.Point(0));
        person->PlaceAtPoint(1);
        person->GoTo(0);
    }
    // Two seconds are enough for the 100 units from point 1 to point 0, so both persons end
    // exactly on the point.
    level.world.Play(2.0f);
    EXPECT_EQ(hero->GetPosition(), TVZ::Vector(0, 0));
    EXPECT_EQ(workers[0]->GetPosition(), TVZ::Vector(0, 0));
    EXPECT_EQ(Resources().Get(E_RESOURCE_FOOD), 10); // the goods of the former level never arrive
    // The pool outlives this level, so its persons are taken out of the container before the world
    // is destroyed.
    for (CPerson* person : std::vector<CPerson*>{workers[0], hero})
        level.world.SceneContainer().RemoveChild(person);
}

TEST_F(BadInputTest, ACancelDuringTheWorkRefundsNothingAndTheWorkEndsOnce)
{
    CZarvokh* hero = level.AddHero();
    CTestObject* pile = level.AddObject("slow_pile", 2); // gives 5 food after 1 s
    level.world.LoadObjects(R"(<objects><object id="slow_pile" take_time="1"><size x="60" y="40"/>
        <needs><need id="wood" count="4"/></needs><gives><give id="food" count="5"/></gives></object></objects>)");
    // The object was created before its definition was loaded, so it has to read its needs again;
    // without this the order would not cost the 4 wood checked below.
    pile->UpdateRequirements();
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(pile, E_ACTION_ZARVOKH_CUSTOM, E_PERFORMER_ZARVOKH));
    // The cost is taken as soon as the order is queued, before the hero reaches the pile: 10 - 4 =
    // 6.
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 6);
    level.Play(0.6f);
    // The work takes 1 s and must still be running here, or the cancel would come before or after
    // it and test something else.
    ASSERT_TRUE(pile->IsWorking());
    hero->CancelAction(); // a guard saw him at work: what was paid is spent already
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 6);
    level.Play(3.0f);
    // The pile finishes its work without the hero. Wood staying at 6 shows neither a refund nor a
    // second payment.
    EXPECT_TRUE(pile->IsTaked());
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 6);
    EXPECT_EQ(Resources().Get(E_RESOURCE_FOOD), 10); // he went home without the goods
    EXPECT_TRUE(hero->IsFree());
}

TEST(PersonsFarAway, ADrawLayerStaysWithinTheLevelWhateverTheHeight)
{
    persons_test::CharactersWorld level;
    // One person of each kind, as a kind may work out its layer in its own way.
    const std::vector<std::pair<const char*, CPerson*>> persons = {
        {"worker", level.AddWorker(0)},         {"hero", level.AddHero(1)},  {"companion", level.AddCompanion(2)},
        {"mummy", level.AddMummy(3)},           {"master", level.AddMaster(4, true)},
    };
    const struct
    {
        float y;
        // The layer is y with its fraction cut off, held between -1000000 and 1000000, so 250.9
        // gives 250. The limit has to be applied before the conversion: 2147483648 is one more
        // than a 32-bit int can hold, and converting such a float is undefined.
        int layer;
    } heights[] = {{1e30f, 1000000}, {-1e30f, -1000000}, {2147483648.0f, 1000000}, {250.9f, 250}, {-3e38f, -1000000}};
    for (const auto& [name, person] : persons)
    {
        for (const auto& height : heights)
        {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(height.y));
            // Calls the move handler directly, so the height arrives unchanged and no walk or road
            // is needed.
            person->OnMove(TVZ::Vector(0.0f, height.y));
            EXPECT_EQ(person->GetLayer(), height.layer);
        }
    }
}
