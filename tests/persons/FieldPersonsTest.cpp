// The field's persons: the walk to the finish when a level is won, and the companion and the
// master coming into a level.
#include "../persons/PersonsWorld.h"
#include "ConsoleCapture.h"

#include "level/BalanceConfig.h"
#include "persons/Companion.h"
#include "persons/Master.h"
#include "script/LuaManager.h"

#include <gtest/gtest.h>

#include <algorithm>

using persons_test::PersonsWorld;

namespace
{
// Calls the field's persons directly, to send them to the finish or to bring in the companion and
// the master, and checks who walks, who stands and which scripts ran. SetUp prepares what the walk
// needs beforehand: the level's number, the finish point and the finish script. A test that wants
// another case changes these before it calls SendPersonsToFinish. The results are read from the
// persons, from the field's points for warrior and master, and from Lua globals that the scripts
// set.
class FieldPersonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The same number as the id of the record that a later test loads into the balance; with
        // another one that record would not apply.
        level.Field().SetLevel(4);
        level.Field().SetFinishPoint(level.Point(5));
        // Counts its runs instead of setting a flag, so a script run twice would give 2 and fail
        // the tests that expect 1. The "or 0" covers the first run, when the global is still nil.
        level.Field().SetFinishScript("g_Finishes = (g_Finishes or 0) + 1");
    }
    // Whether a person walks towards the finish.
    bool WalksToFinish(const CPerson* person) const
    {
        // Both parts are needed: a worker waiting for its turn is still standing, and a person on
        // another way walks with another target point.
        return person->GetState() == CPerson::STATE_WALKING && person->GetTargetPoint() == 5;
    }

    PersonsWorld level;
};
} // namespace

TEST_F(FieldPersonsTest, TheActiveWorkersFollowEachOtherToTheFinishAndTheHeroGoesAtOnce)
{
    CWorker* first = level.AddWorker();
    // Placed between the two active workers on purpose. The third still leaves 0.3 s after the
    // first, so a worker out of play takes up no turn.
    CWorker* outOfPlay = level.AddWorker();
    CWorker* third = level.AddWorker();
    outOfPlay->SetActive(false);
    CZarvokh* hero = level.AddHero();
    auto order = std::make_shared<SGameAction>();
    first->SetAction(order, false);
    hero->SetCurrentAction(order);

    // The hero's walk, the dropped orders and the finish script all belong to this call, as the
    // checks show before any time is played. The script thus does not wait for anyone to arrive.
    level.Field().GetPersons().SendPersonsToFinish();
    EXPECT_EQ(first->GetAction(), nullptr);
    EXPECT_EQ(hero->GetCurrentAction(), nullptr);
    EXPECT_TRUE(WalksToFinish(hero));
    EXPECT_EQ(GameWorld::LuaGlobal("g_Finishes"), "1");
    level.Play(0.02f);
    EXPECT_TRUE(WalksToFinish(first));
    EXPECT_FALSE(WalksToFinish(third));
    // Makes 0.28 s, just short of the third worker's turn; the next step brings it to 0.36 s, just
    // past it.
    level.Play(0.26f);
    EXPECT_FALSE(WalksToFinish(third));
    level.Play(0.08f);
    EXPECT_TRUE(WalksToFinish(third)); // 0.3 s after the first, by the frame
    // Ample time for the inactive worker to have set out as well, had it been given a turn.
    level.Play(1.0f);
    EXPECT_EQ(outOfPlay->GetState(), CPerson::STATE_STANDING);
    EXPECT_EQ(outOfPlay->GetPosition(), TVZ::Vector(0, 0));
}

// Persons on their way to a job when the level is won arrive at the finish without an order:
// there they stand, and nobody starts a work or turns home.
TEST(FieldPersons, PersonsWalkingToAJobStandAtTheFinish)
{
    // Each row pairs a task of the worker with one of the hero, so two persons are tried in one
    // world. The names in a row have nothing else to do with each other.
    const struct
    {
        int worker;
        int hero;
    } cases[] = {
        {CWorker::TASK_TAKE, CZarvokh::TASK_CUSTOM},
        {CWorker::TASK_CLEAR, CZarvokh::TASK_SUPER},
        {CWorker::TASK_REMOVE_TOWER, CZarvokh::TASK_GO_HOME},
        {CWorker::TASK_GO_HOME, CZarvokh::TASK_CUSTOM_WITH_IDLE},
    };
    for (const auto& c : cases)
    {
        PersonsWorld world;
        world.Field().SetLevel(4);
        world.Field().SetFinishPoint(world.Point(5));
        CWorker* worker = world.AddWorker(2);
        CZarvokh* hero = world.AddHero(1);
        auto order = std::make_shared<SGameAction>();
        worker->SetAction(order, false);
        // The tasks are set by hand: no target exists, only the state of a person on the way to a
        // job or home.
        worker->SetTask(c.worker);
        hero->SetCurrentAction(order);
        hero->SetTask(c.hero);
        world.Field().GetPersons().SendPersonsToFinish();
        // Goes on well past the departure, so that a work begun or a turn homewards on arrival
        // would show in the state and position below.
        world.Play(8.0f);
        // The casts give both pointers one type, without which the braced list could not be looped
        // over.
        for (CPerson* person : {static_cast<CPerson*>(worker), static_cast<CPerson*>(hero)})
        {
            EXPECT_EQ(person->GetState(), CPerson::STATE_STANDING) << c.worker;
            EXPECT_EQ(person->GetPosition(), world.Point(5)->position) << c.worker;
            EXPECT_TRUE(person->IsVisible()) << c.worker;
        }
    }
}

TEST_F(FieldPersonsTest, OnlyTheHeroWhenTheLevelSaysSoAndNoScriptWhenTheLevelFinishesByScript)
{
    // Replaces the balance with a single level whose id matches the field's, where the hero alone
    // goes to the finish.
    level.world.LoadBalance(R"(<levels><level id="4" time="100" only_hero_finish="1" start_resources="0,0,0,0,0"/></levels>)");
    level.world.Scene().SetManualFinish(true);
    CWorker* worker = level.AddWorker();
    CZarvokh* hero = level.AddHero();
    level.Field().GetPersons().SendPersonsToFinish();
    // More than the gap between two workers, so one that was sent out by mistake would be walking
    // by now.
    level.Play(1.0f);
    EXPECT_EQ(worker->GetState(), CPerson::STATE_STANDING);
    EXPECT_EQ(worker->GetPosition(), TVZ::Vector(0, 0));
    EXPECT_EQ(hero->GetTargetPoint(), 5);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Finishes"), "");
}

TEST_F(FieldPersonsTest, WithoutAFinishPointNobodyWalksAndTheLevelFinishesAtOnce)
{
    // Takes back the point that SetUp has set.
    level.Field().SetFinishPoint(nullptr);
    // Puts a function under the name that is called when a level is won. The global it sets proves
    // the call further down.
    TVZ::CLuaManager::GetInstance().RunWithThis(nullptr, "g_Array['before_win'] = function() g_Won = true end");
    CWorker* worker = level.AddWorker();
    CZarvokh* hero = level.AddHero();
    // Begins after the persons have been added, so an error caught here comes from the finish
    // without a point.
    ConsoleCapture console;
    level.Field().GetPersons().SendPersonsToFinish();
    level.Play(0.5f);
    EXPECT_TRUE(console.HasErrors());
    EXPECT_EQ(worker->GetState(), CPerson::STATE_STANDING);
    EXPECT_EQ(hero->GetState(), CPerson::STATE_STANDING);
    // With nobody to walk, the level must still come to its end: the finish script runs, once, and
    // so does the function for the win.
    EXPECT_EQ(GameWorld::LuaGlobal("g_Finishes"), "1");
    EXPECT_EQ(GameWorld::LuaGlobal("g_Won"), "true");
}

TEST_F(FieldPersonsTest, AWorkerLeftWhileItWalksDoesNotStopTheOthers)
{
    CWorker* first = level.AddWorker();
    CWorker* second = level.AddWorker();
    level.Field().GetPersons().SendPersonsToFinish();
    // The second goes away before its turn: its departure is dropped.
    level.world.Layer().RemoveChild(second);
    second->Destroy();
    // The second worker has to be gone before its 0.3 s are up; the 0.5 s played next go past that
    // moment, when the waiting departure would reach for it.
    GameWorld::Purge();
    level.Play(0.5f);
    EXPECT_TRUE(WalksToFinish(first));
}

TEST_F(FieldPersonsTest, TheCompanionComesInFadingOrAtOnce)
{
    level.world.Layer().SetSortMode(1);
    // Both ways run in one level, the fading one first. They differ in the alpha right after the
    // call, 0 against 255; home, point, task and visibility come out the same.
    for (bool fast : {false, true})
    {
        SCOPED_TRACE(fast);
        CCompanion* companion = fast ? level.Field().GetPersons().ActivateCompanionFast(level.Point(3))
                                     : level.Field().GetPersons().ActivateCompanion(level.Point(3));
        ASSERT_NE(companion, nullptr);
        EXPECT_EQ(level.Field().GetPersons().GetCompanion(), companion);
        EXPECT_EQ(companion->GetParent(), &level.world.Layer());
        EXPECT_EQ(companion->GetCurrentPoint(), 3);
        EXPECT_EQ(companion->GetHome(), level.Point(3));
        EXPECT_EQ(companion->GetPosition(), TVZ::Vector(300, 0));
        EXPECT_EQ(companion->GetLayer(), 0);
        EXPECT_TRUE(companion->IsAlwaysVisible());
        EXPECT_TRUE(companion->IsVisible());
        EXPECT_EQ(companion->GetTask(), CCompanion::TASK_AT_HOME);
        EXPECT_EQ(level.Field().GetWarriorPoint(), level.Point(3));
        EXPECT_EQ(companion->GetColor().GetA(), fast ? 255u : 0u);
        // Covers the whole fade; for the fast way it shows that the alpha stays full.
        level.Play(0.4f);
        EXPECT_EQ(companion->GetColor().GetA(), 255u);
    }
}

TEST_F(FieldPersonsTest, AScriptsCompanionIsTheLevelsOneCompanion)
{
    CCompanion* first = level.Field().GetPersons().ActivateCompanionFast(level.Point(2));
    ASSERT_NE(first, nullptr);
    // Called again, the same companion comes to the new point.
    CCompanion* again = level.Field().GetPersons().ActivateCompanion(level.Point(4));
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->GetCurrentPoint(), 4);
    EXPECT_EQ(level.Field().GetWarriorPoint(), level.Point(4));
    const auto& children = level.world.Layer().GetChildren();
    // Moving him must not put him into the layer a second time, or he would be a child of it
    // twice.
    EXPECT_EQ(std::count(children.begin(), children.end(), first), 1);
    // A point that is not the level's brings nobody.
    ConsoleCapture console;
    // A valid point in itself, but not one of the field's, so it is refused just like the null
    // below.
    SGamePoint stranger;
    EXPECT_EQ(level.Field().GetPersons().ActivateCompanion(&stranger), nullptr);
    EXPECT_EQ(level.Field().GetPersons().ActivateCompanion(nullptr), nullptr);
    EXPECT_TRUE(console.HasErrors());
}
TEST_F(FieldPersonsTest, TheCompanionAndTheMasterMoveIntoTheirBuildings)
{
    persons_test::CTestObject* barracks = level.AddObject("stump", 2);
    // Unlike a companion brought by a script, one who lives in a building starts hidden and is not
    // kept visible at home.
    level.Field().GetPersons().SpawnCompanion(barracks);
    CCompanion* companion = level.Field().GetPersons().GetCompanion();
    ASSERT_NE(companion, nullptr);
    EXPECT_FALSE(companion->IsVisible());
    EXPECT_FALSE(companion->IsAlwaysVisible());
    EXPECT_EQ(companion->GetHome(), level.Point(2));
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_AT_HOME);
    EXPECT_EQ(level.Field().GetWarriorPoint(), level.Point(2));
    // All four channels are at 255: he is hidden by his visibility and not by a transparent
    // colour, so showing him is enough to make him appear.
    EXPECT_EQ(companion->GetColor().GetPackedColor(), 0xFFFFFFFFu);

    persons_test::CTestObject* workshop = level.AddObject("stump", 4);
    // The second argument keeps the master in view at home, which the two checks of his visibility
    // confirm.
    level.Field().GetPersons().SpawnMaster(workshop, true);
    CMaster* master = level.Field().GetPersons().GetMaster();
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(master->IsVisible());
    EXPECT_TRUE(master->IsAlwaysVisible());
    EXPECT_EQ(master->GetTask(), CMaster::TASK_AT_HOME);
    EXPECT_EQ(master->GetCurrentPoint(), 4);
    EXPECT_EQ(level.Field().GetMasterPoint(), level.Point(4));
    // A building on no waypoint brings nobody.
    ConsoleCapture console;
    // Created without a place in the level, so it has no waypoint; being in no layer, it is
    // destroyed by the test itself at the end.
    auto* loose = TVZ::tarvel::Create<persons_test::CTestObject>();
    level.Field().GetPersons().SpawnCompanion(loose);
    level.Field().GetPersons().SpawnMaster(loose, true);
    EXPECT_TRUE(console.HasErrors());
    // A refused call leaves the earlier companion and master in their places instead of clearing
    // them.
    EXPECT_EQ(level.Field().GetPersons().GetCompanion(), companion);
    EXPECT_EQ(level.Field().GetPersons().GetMaster(), master);
    loose->Destroy();
}
