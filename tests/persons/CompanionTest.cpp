// The companion: his look, the arrival by his task code (the tower, repairs and attacks), the
// pursuit of a guard with its contact and fight, the fight with a mummy, the way home, his cancel,
// and a guard that vanishes while he walks to it.
#include "CharactersWorld.h"
#include "ConsoleCapture.h"

#include "objects/buildings/GuardTowerBuilding.h"
#include "play/GameResources.h"
#include "ui/SpriteAnimationWidget.h"

#include <gtest/gtest.h>

#include <vector>

using persons_test::CharactersWorld;
using persons_test::CTestObject;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// Plays the companion's orders from the queue to his return home and checks his task, animation,
// sounds and place at timed moments. A test adds him, adds a target, gives the order to the queue,
// then plays the world: one short step hands him the order, longer ones cover his walk, his work
// and the way back. The times follow from points 100 units apart, his speed of 150 and targets
// that mostly take a second. Tests that go through a table build a world of their own for each
// row, so no row inherits orders, sounds or positions from the one before.
class CompanionTest : public ::testing::Test
{
protected:
    // The stock belongs to the scene, and a test that watches a price sets it with Init before it
    // gives the order. The second of the five amounts is wood: Init(0, 10, 0, 0, 0) leaves 10 to
    // pay from.
    CGameResources& Resources() { return level.world.Scene().GetResources(); }

    // Plays until the companion stands still or the time is up; true when he stood.
    bool PlayUntilStanding(CCompanion& companion, float limit)
    {
        for (float t = 0.0f; t < limit; t += 0.02f)
        {
            level.Play(0.02f);
            if (companion.GetState() == CPerson::STATE_STANDING)
                return true;
        }
        return false;
    }

    // GoogleTest builds a new fixture for each TEST_F, so a test starts with a fresh level of six
    // points, at x = 0 to 500.
    CharactersWorld level;
};
} // namespace

TEST_F(CompanionTest, TheLookHoldsEverySetAndTheShadow)
{
    // The capture has to exist before the companion is made, since errors about his animations
    // would come while he is built.
    ConsoleCapture console;
    CCompanion* companion = level.AddCompanion();
    EXPECT_FALSE(console.HasErrors());
    for (int base : {CCompanion::SET_WALK, CCompanion::SET_FIGHT, CCompanion::SET_REPAIR, CCompanion::SET_STRIKE})
    {
        // A set is the number of its first animation and the direction is added to it, which gives
        // eight in a row. The message prints that sum, so a failure names the missing animation.
        for (int direction = 0; direction < 8; ++direction)
            ASSERT_NE(companion->GetAnimation(base, direction), nullptr) << base + direction;
    }
    EXPECT_EQ(companion->GetCurrentAnimation(), companion->GetIdleWidget());
    EXPECT_EQ(companion->GetShadow()->GetScale().x, 0.85f);
    EXPECT_EQ(companion->GetSpeed(), 150.0f);
    EXPECT_EQ(companion->GetPersonType(), CPerson::PERSON_COMPANION);
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_AT_HOME);
    EXPECT_TRUE(companion->IsFree());
}

TEST_F(CompanionTest, ArrivalByTheKindOfOrder)
{
    // One row for each kind of order: the task and animation set he takes up on arrival, and how
    // often the repair sound plays. The same count serves for its stops later, so a sound that was
    // started has to be ended too.
    const struct
    {
        int kind;
        int task;
        int set;
        int repairSounds;
    } cases[] = {
        {E_ACTION_COMPANION_TOWER, CCompanion::TASK_AT_TOWER, CCompanion::SET_FIGHT, 0},
        {E_ACTION_COMPANION_REPAIR, CCompanion::TASK_WORK, CCompanion::SET_REPAIR, 1},
        {E_ACTION_COMPANION_ATTACK, CCompanion::TASK_WORK, CCompanion::SET_FIGHT, 0},
        {E_ACTION_COMPANION_ATTACK_DANGEROUS, CCompanion::TASK_WORK, CCompanion::SET_STRIKE, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        CharactersWorld world;
        CCompanion* companion = world.AddCompanion();
        // Below point 3: he faces down (4) from the point.
        CTestObject* target = world.AddObject("stump", 3, 50);
        ASSERT_TRUE(CharactersWorld::Queue().AddAction(target, c.kind, E_PERFORMER_COMPANION));
        world.Play(0.02f);
        // The kinds of order and the tasks of walking to them run in the same sequence, 11 apart.
        // Inserting a value in one of the two enumerations alone breaks this line.
        EXPECT_EQ(companion->GetTask(), c.kind - 11);
        EXPECT_FALSE(companion->IsFree());
        // 300 units at 150 a second.
        world.Play(2.1f);
        // The walk takes 2 s and 2.12 s have been played, so he has just arrived and most of the
        // work's second is still ahead.
        EXPECT_EQ(companion->GetTask(), c.task);
        EXPECT_EQ(companion->GetCurrentAnimation(), companion->GetAnimation(c.set, 4));
        EXPECT_FALSE(companion->IsFree());
        EXPECT_TRUE(target->IsWorking());
        // The order leaves the queue when the work begins, not when it ends: the target is working
        // and yet has no action queued.
        EXPECT_FALSE(CharactersWorld::Queue().HasAction(target));
        EXPECT_EQ(world.Played(CCompanion::REPAIR_SOUND), c.repairSounds);
        // The work ends after the stump's second: he walks home, free at once.
        world.Play(1.0f);
        EXPECT_EQ(companion->GetTask(), CCompanion::TASK_GO_HOME);
        EXPECT_TRUE(companion->IsFree());
        EXPECT_EQ(world.Stopped(CCompanion::REPAIR_SOUND), c.repairSounds);
        // He left at about 3 s and needs 2 s for the 300 units back; by now 5.32 s have been
        // played.
        world.Play(2.2f);
        EXPECT_EQ(companion->GetTask(), CCompanion::TASK_AT_HOME);
        EXPECT_FLOAT_EQ(companion->GetPosition().x, 0.0f);
        // Brought in by a script, he stands at home in his idle pose.
        EXPECT_TRUE(companion->IsVisible());
        EXPECT_EQ(companion->GetCurrentAnimation(), companion->GetIdleWidget());
    }
}

TEST_F(CompanionTest, AtATowerHeStopsWhereHeReachesItsBoxElsewhereAtItsPoint)
{
    // A target 300 units wide on point 4: its box begins at x = 250.
    const struct
    {
        int kind;
        float stop;
    } cases[] = {
        {E_ACTION_COMPANION_TOWER, 250.0f},
        {E_ACTION_COMPANION_REPAIR, 400.0f},
        {E_ACTION_COMPANION_ATTACK, 400.0f},
        {E_ACTION_COMPANION_ATTACK_DANGEROUS, 400.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        CharactersWorld world;
        CCompanion* companion = world.AddCompanion();
        CTestObject* target = world.AddObject("wide", 4);
        ASSERT_TRUE(CharactersWorld::Queue().AddAction(target, c.kind, E_PERFORMER_COMPANION));
        // Stops at the first step in which the work runs, so the place read below is where he
        // halted. The limit is 200 steps, or 4 s, while the longest way, 400 units, takes 2.7 s.
        for (int i = 0; i < 200 && !target->IsWorking(); ++i)
            world.Play(0.02f);
        ASSERT_TRUE(target->IsWorking());
        EXPECT_EQ(companion->GetState(), CPerson::STATE_STANDING);
        // The tolerance is one step of his walk, 150 * 0.02 = 3 units, because he can notice the
        // edge of the box or the point up to a step late.
        EXPECT_NEAR(companion->GetPosition().x, c.stop, 3.0f);
    }
}

TEST_F(CompanionTest, TheTowersSoundFallsOnTwoFightFramesAtTheTowerOnly)
{
    const struct
    {
        int kind;
        bool sounds;
    } cases[] = {{E_ACTION_COMPANION_TOWER, true}, {E_ACTION_COMPANION_ATTACK, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        CharactersWorld world;
        CCompanion* companion = world.AddCompanion();
        CTestObject* target = world.AddObject("wide", 2, 150);
        ASSERT_TRUE(CharactersWorld::Queue().AddAction(target, c.kind, E_PERFORMER_COMPANION));
        // The way to the point is 200 units, or 1.33 s, so he is at work before the 2 s are over.
        world.Play(2.0f);
        ASSERT_TRUE(target->IsWorking());
        // Fight frames shown since he arrived may already have sounded, so the check below counts
        // from here.
        const int before = world.Played(CCompanion::TOWER_SOUND);
        // The fight shows frames 160, 169, 172 and 178, 0.15 s each: 169 and 178 in 0.6 s.
        auto* fight = dynamic_cast<TVZ::tarvel::ui::CSpriteAnimationWidget*>(companion->GetCurrentAnimation());
        ASSERT_NE(fight, nullptr);
        // Moves the animation alone, without playing the world. Four frames of 0.15 s make one
        // full round, so both sounding frames fall into it whichever frame it starts from.
        fight->Update(0.6f);
        EXPECT_EQ(world.Played(CCompanion::TOWER_SOUND) - before, c.sounds ? 2 : 0);
    }
}

TEST_F(CompanionTest, HeGoesAfterAGuardAlongRoutesSearchedAgainAtEachPoint)
{
    CCompanion* companion = level.AddCompanion();
    CGuard* guard = level.AddGuard(5);
    ASSERT_NE(guard->GetSpot(), nullptr);
    ASSERT_TRUE(CharactersWorld::Queue().AddAction(guard->GetSpot(), E_ACTION_COMPANION_FIGHT_GUARD, E_PERFORMER_COMPANION));
    // The arrow of the order rides on the guard.
    EXPECT_EQ(guard->GetSpot()->GetQueuedAction()->arrow.Get()->GetParent(), guard);
    std::vector<std::vector<int>> routes;
    while (companion->GetTask() != CCompanion::TASK_FIGHT_GUARD && routes.size() < 20)
    {
        level.Play(0.02f);
        // A route is noted when it differs from the last one noted, so the list shows the searches
        // in sequence and not one entry per step.
        if (routes.empty() || routes.back() != companion->GetRoute())
            routes.push_back(companion->GetRoute());
        // Past the guard at x = 500: he has missed him, and the checks below should fail instead
        // of the chase going on.
        if (companion->GetPosition().x > 600.0f)
            break;
    }
    // A new route from every point reached while 3 points or more remain; from point 4 he walks
    // straight at the guard.
    EXPECT_EQ(routes, (std::vector<std::vector<int>>{{0, 1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {2, 3, 4, 5}, {3, 4, 5}}));
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_FIGHT_GUARD);
    // Within the spot's box (half of 60 wide): the guard stands still and faces him.
    EXPECT_GT(companion->GetPosition().x, 470.0f);
    EXPECT_EQ(guard->GetState(), CPerson::STATE_STANDING);
    // Directions count clockwise from 0 for up, so 6 is left and 2 is right: the two face each
    // other, four steps apart.
    EXPECT_EQ(guard->GetCurrentAnimation(), guard->GetAnimation(CGuard::SET_FIGHT, 6));
    EXPECT_EQ(companion->GetCurrentAnimation(), companion->GetAnimation(CCompanion::SET_FIGHT, 2));
    EXPECT_FALSE(CharactersWorld::Queue().HasAction(guard->GetSpot()));
    EXPECT_TRUE(guard->GetSpot()->IsWorking());
}

TEST_F(CompanionTest, AWonFightMakesTheGuardVanishAndSendsHimHome)
{
    CCompanion* companion = level.AddCompanion();
    CGuard* guard = level.AddGuard(2);
    // A patrol between two points, so that the guard has somewhere to walk on to if the fight
    // failed to hold him.
    guard->AddPoint(level.Point(2), 0.5f, 0);
    guard->AddPoint(level.Point(4), 0.5f, 1);
    guard->Run();
    // He was on his way to a building: once beaten, that building is no longer his to raid.
    CTestObject* building = level.AddObject("stump", 5);
    guard->SetTargetObject(building);
    CGuardTowerBuilding::AddRaidTarget(building);
    ASSERT_TRUE(CharactersWorld::Queue().AddAction(guard->GetSpot(), E_ACTION_COMPANION_FIGHT_GUARD, E_PERFORMER_COMPANION));
    // At most 500 steps, or 10 s. The guard may be met anywhere between points 2 and 4, so the
    // test waits for the fight rather than for a set time.
    for (int i = 0; i < 500 && companion->GetTask() != CCompanion::TASK_FIGHT_GUARD; ++i)
        level.Play(0.02f);
    ASSERT_EQ(companion->GetTask(), CCompanion::TASK_FIGHT_GUARD);
    EXPECT_TRUE(CGuardTowerBuilding::IsRaidTarget(building));
    const TVZ::Vector caught = guard->GetPosition();
    // The fight lasts the spot's second; the guard does not walk on meanwhile.
    level.Play(0.9f);
    EXPECT_EQ(guard->GetPosition(), caught);
    // Together 1.02 s, just over the fight's second. The fade has begun but not ended, which the
    // two checks of the alpha below rely on.
    level.Play(0.12f);
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_GO_HOME);
    EXPECT_TRUE(companion->IsFree());
    EXPECT_FALSE(CGuardTowerBuilding::IsRaidTarget(building));
    // The raid targets are held by the class and not by a level, so they would outlast this test's
    // world.
    CGuardTowerBuilding::ClearRaidTargets();
    // His spot takes no click while he fades.
    EXPECT_LT(guard->GetColor().GetA(), 255u);
    EXPECT_GT(guard->GetColor().GetA(), 0u);
    EXPECT_FALSE(guard->GetSpot()->GetCatchTouch());
    level.Play(0.3f);
    EXPECT_EQ(guard->GetColor().GetA(), 0u);
    EXPECT_FALSE(guard->GetSpot()->GetCatchTouch());
    // He stays in the tree, transparent, where he was beaten.
    EXPECT_EQ(guard->GetParent(), &level.world.Layer());
    // Long enough for a patrol to go on if it still ran, and for him to get home: from point 4 at
    // the farthest he needs 400 / 150 = 2.7 s.
    level.Play(3.0f);
    EXPECT_EQ(guard->GetPosition(), caught);
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_AT_HOME);
}

TEST_F(CompanionTest, HeFightsAMummyThatStopsAndFacesHim)
{
    CCompanion* companion = level.AddCompanion();
    CMummy* mummy = level.AddMummy(3);
    // Without waits at its points the mummy is walking when he comes, so that it stands still
    // below is the fight's doing.
    mummy->AddPoint(level.Point(3), 0.0f, 0);
    mummy->AddPoint(level.Point(5), 0.0f, 1);
    mummy->Run();
    CBasePathObject* spot = mummy->GetPathObject();
    ASSERT_NE(spot, nullptr);
    ASSERT_TRUE(CharactersWorld::Queue().AddAction(spot, E_ACTION_COMPANION_FIGHT_MUMMY, E_PERFORMER_COMPANION));
    EXPECT_EQ(spot->GetQueuedAction()->arrow.Get()->GetParent(), mummy);
    for (int i = 0; i < 500 && companion->GetTask() != CCompanion::TASK_FIGHT_MUMMY; ++i)
        level.Play(0.02f);
    ASSERT_EQ(companion->GetTask(), CCompanion::TASK_FIGHT_MUMMY);
    EXPECT_EQ(mummy->GetState(), CPerson::STATE_STANDING);
    // The meeting place depends on how both have walked, so the direction is worked out from their
    // positions instead of being written as a number.
    const int towards = CPerson::GetDirectionIndex(mummy->GetPosition(), companion->GetPosition());
    EXPECT_EQ(mummy->GetCurrentAnimation(), mummy->GetAnimation(CMummy::SET_FIGHT, towards));
    const TVZ::Vector caught = mummy->GetPosition();
    // One second of fight and 0.4 s more, in which the mummy fades out and he covers some 60 units
    // of his way home.
    level.Play(1.4f);
    EXPECT_EQ(mummy->GetColor().GetA(), 0u);
    EXPECT_EQ(mummy->GetPosition(), caught);
    EXPECT_EQ(mummy->GetState(), CPerson::STATE_STANDING);
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_GO_HOME);
}

TEST_F(CompanionTest, HeTakesANewOrderOnHisWayHome)
{
    CCompanion* companion = level.AddCompanion();
    CTestObject* first = level.AddObject("stump", 3);
    CTestObject* second = level.AddObject("stump", 1);
    ASSERT_TRUE(CharactersWorld::Queue().AddAction(first, E_ACTION_COMPANION_ATTACK, E_PERFORMER_COMPANION));
    // 2 s of walking and 1 s of work leave him 0.1 s into his way home, about 15 units from point
    // 3.
    level.Play(3.1f);
    ASSERT_EQ(companion->GetTask(), CCompanion::TASK_GO_HOME);
    ASSERT_TRUE(CharactersWorld::Queue().AddAction(second, E_ACTION_COMPANION_ATTACK, E_PERFORMER_COMPANION));
    level.Play(0.02f);
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_GO_ATTACK);
    // Some 185 units back to point 1 take about 1.25 s. The stump's second is then still running,
    // so the target can be seen working.
    level.Play(1.5f);
    EXPECT_TRUE(second->IsWorking());
}

TEST_F(CompanionTest, HisCancelGivesBackWhatTheOrderPaid)
{
    CCompanion* companion = level.AddCompanion();
    Resources().Init(0, 10, 0, 0, 0);
    CTestObject* rock = level.AddObject("rock", 4);
    // Without an order nothing changes.
    companion->CancelAction();
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_AT_HOME);
    EXPECT_EQ(companion->GetState(), CPerson::STATE_STANDING);
    ASSERT_TRUE(CharactersWorld::Queue().AddAction(rock, E_ACTION_COMPANION_REPAIR, E_PERFORMER_COMPANION));
    // The price of 2 wood is taken when the order is queued, before a single step has been played.
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 8);
    // He is 150 units along the 400 to the rock, so the cancel catches him walking and not at
    // work.
    level.Play(1.0f);
    companion->CancelAction();
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 10);
    EXPECT_EQ(companion->GetAction(), nullptr);
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_GO_HOME);
    EXPECT_TRUE(companion->IsFree());
    EXPECT_FALSE(CharactersWorld::Queue().HasAction(rock));
    // The 150 units back need 1 s.
    level.Play(1.5f);
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_AT_HOME);
}

TEST_F(CompanionTest, AGuardThatVanishesBeforeHeArrivesCallsHimBack)
{
    Resources().Init(0, 10, 0, 0, 0);
    CCompanion* companion = level.AddCompanion();
    CGuard* guard = level.AddGuard(5);
    ASSERT_TRUE(CharactersWorld::Queue().AddAction(guard->GetSpot(), E_ACTION_COMPANION_FIGHT_GUARD, E_PERFORMER_COMPANION));
    // After 150 of the 500 units he is still on his way, so the guard vanishes well before any
    // contact.
    level.Play(1.0f);
    ASSERT_EQ(companion->GetTask(), CCompanion::TASK_GO_GUARD);
    guard->Vanish();
    level.Play(0.3f);
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_GO_HOME);
    EXPECT_EQ(companion->GetAction(), nullptr);
    EXPECT_FALSE(CharactersWorld::Queue().HasAction(guard->GetSpot()));
    level.Play(2.0f);
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_AT_HOME);
}

TEST_F(CompanionTest, ATargetGoneOnHisWaySendsHimHome)
{
    CCompanion* companion = level.AddCompanion();
    CTestObject* target = level.AddObject("stump", 4);
    ASSERT_TRUE(CharactersWorld::Queue().AddAction(target, E_ACTION_COMPANION_ATTACK, E_PERFORMER_COMPANION));
    level.Play(1.0f);
    target->Destroy();
    // Purged right after Destroy, so the object is gone while his order still refers to it.
    GameWorld::Purge();
    // With the second before it this makes 3 s, more than the 2.7 s of the whole way. He has had
    // time to reach the place of the missing target, and no order may be left.
    level.Play(2.0f);
    EXPECT_EQ(companion->GetAction(), nullptr);
    level.Play(3.0f);
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_AT_HOME);
    EXPECT_TRUE(companion->IsFree());
}

TEST_F(CompanionTest, LivingInHisBuildingHeHidesAtHome)
{
    CCompanion* companion = level.AddCompanion();
    // A companion brought in by a script stays visible at home; this turns him into one who lives
    // inside.
    companion->SetAlwaysVisible(false);
    CTestObject* target = level.AddObject("quick_rock", 1);
    ASSERT_TRUE(CharactersWorld::Queue().AddAction(target, E_ACTION_COMPANION_ATTACK, E_PERFORMER_COMPANION));
    level.Play(0.1f);
    EXPECT_TRUE(companion->IsVisible());
    // Both ways of 100 units take 1.33 s of the 2.1 s played, which leaves under 0.8 s for the
    // work on the quick rock.
    level.Play(2.0f);
    EXPECT_EQ(companion->GetTask(), CCompanion::TASK_AT_HOME);
    EXPECT_FALSE(companion->IsVisible());
}
