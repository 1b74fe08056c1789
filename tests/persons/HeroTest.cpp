// The hero: his look, what he does on arriving at an order's object by the action code, the end
// of the work (carrying home or resting), ladders, bat flights, the guard's cancel, the order
// that ends at once, and his step scripts.
#include "ConsoleCapture.h"
#include "PersonsWorld.h"

#include "core/Random.h"
#include "particles/EmmiterWidget.h"
#include "persons/orders/ActionKind.h"
#include "persons/orders/PerformerType.h"
#include "play/GameResources.h"
#include "play/SceneDuskhollow.h"
#include "script/LuaManager.h"
#include "ui/ImageWidget.h"
#include "ui/SpriteAnimationWidget.h"

#include <gtest/gtest.h>

#include <algorithm>

using persons_test::CTestObject;
using persons_test::PersonsWorld;
using TVZ::tarvel::ui::CBaseWidget;
using TVZ::tarvel::ui::CSpriteAnimationWidget;

namespace
{
class HeroTest : public ::testing::Test
{
protected:
    CGameResources& Resources() { return level.world.Scene().GetResources(); }
    int Sounds(const std::string& name) const
    {
        return static_cast<int>(std::count(level.world.sounds.begin(), level.world.sounds.end(), name));
    }
    // An order of a hero kind on an object, dispatched and started.
    void Order(CBasePathObject* object, int kind)
    {
        ASSERT_TRUE(PersonsWorld::Queue().AddAction(object, kind, E_PERFORMER_ZARVOKH));
        level.Play(0.02f);
    }

    PersonsWorld level;
};
} // namespace

TEST_F(HeroTest, TheLookHoldsEverySetAndRests)
{
    ConsoleCapture console;
    CZarvokh* hero = level.AddHero();
    EXPECT_FALSE(console.HasErrors());
    for (int base : {CZarvokh::SET_WALK, CZarvokh::SET_CARRY, CZarvokh::SET_CUSTOM, CZarvokh::SET_BAT,
                     CZarvokh::SET_SUPER, CZarvokh::SET_HOOVER, CZarvokh::SET_RESEARCH})
    {
        for (int direction = 0; direction < 8; ++direction)
        {
            ASSERT_NE(hero->GetAnimation(base, direction), nullptr) << base + direction;
            EXPECT_EQ(hero->GetAnimation(base, direction)->GetParent(), nullptr);
        }
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(hero->GetAnimation(CZarvokh::SET_LADDER + i), nullptr);
    EXPECT_EQ(hero->GetCurrentAnimation(), hero->GetIdleWidget());
    EXPECT_TRUE(hero->GetIdleWidget()->IsVisible());
    EXPECT_TRUE(hero->GetShadow()->IsVisible());
    EXPECT_EQ(hero->GetEmitter()->GetParent(), &level.world.Layer());
    EXPECT_TRUE(hero->IsFree());
    EXPECT_EQ(hero->GetPersonType(), CPerson::PERSON_HERO);
    // Init forgot the look's path: the same look loads again.
    CBaseWidget* walk = hero->GetAnimation(CZarvokh::SET_WALK, 0);
    hero->ChangeSkin(CZarvokh::DEFAULT_LOOK);
    EXPECT_NE(hero->GetAnimation(CZarvokh::SET_WALK, 0), walk);
    walk = hero->GetAnimation(CZarvokh::SET_WALK, 0);
    hero->ChangeSkin(CZarvokh::DEFAULT_LOOK);
    EXPECT_EQ(hero->GetAnimation(CZarvokh::SET_WALK, 0), walk);
}

TEST_F(HeroTest, ANewLookWhileWalkingShowsNoRestingFigure)
{
    CZarvokh* hero = level.AddHero();
    hero->GoTo(4);
    level.Play(0.1f);
    hero->ChangeSkin("xml/screens/game/worker.xml");
    EXPECT_EQ(hero->GetCurrentAnimation(), hero->GetIdleWidget());
    EXPECT_FALSE(hero->GetIdleWidget()->IsVisible());
    level.Play(2.0f);
    // Resting again, a new look shows him resting.
    hero->ChangeSkin(CZarvokh::DEFAULT_LOOK);
    EXPECT_TRUE(hero->GetIdleWidget()->IsVisible());
}

TEST(HeroArrival, ByActionCode)
{
    // The object is drawn 60 units above its point 3, so that he faces it (direction 0) where he
    // stops, at the point.
    const struct
    {
        int kind;
        int code;
        int set; // 0: the idle widget
        bool restarted;
    } cases[] = {
        {E_ACTION_ZARVOKH_CUSTOM, CZarvokh::TASK_CUSTOM, CZarvokh::SET_CUSTOM, false},
        {E_ACTION_ZARVOKH_CUSTOM_WITH_IDLE, CZarvokh::TASK_CUSTOM_WITH_IDLE, 0, false},
        {E_ACTION_ZARVOKH_SUPER, CZarvokh::TASK_SUPER, CZarvokh::SET_SUPER, true},
        {E_ACTION_ZARVOKH_HOOVER, CZarvokh::TASK_HOOVER, CZarvokh::SET_HOOVER, true},
        {E_ACTION_ZARVOKH_RESEARCH, CZarvokh::TASK_RESEARCH, CZarvokh::SET_RESEARCH, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        PersonsWorld level;
        CZarvokh* hero = level.AddHero();
        CTestObject* object = level.AddObject("stump", 3, -60);
        if (c.restarted)
        {
            // Left mid-way by an earlier run, the work animation starts from its first frame.
            auto* frames = dynamic_cast<CSpriteAnimationWidget*>(hero->GetAnimation(c.set, 0));
            frames->Step();
            ASSERT_NE(frames->GetIndex(), 0);
        }
        ASSERT_TRUE(PersonsWorld::Queue().AddAction(object, c.kind, E_PERFORMER_ZARVOKH));
        level.Play(0.02f);
        EXPECT_EQ(hero->GetTask(), c.code);
        EXPECT_FALSE(hero->IsFree());
        level.Play(1.0f); // 200 units at 230 a second, then the object's 1 s of work
        EXPECT_EQ(hero->GetState(), CPerson::STATE_STANDING);
        EXPECT_FLOAT_EQ(hero->GetPosition().x, 300.0f);
        EXPECT_EQ(hero->GetTask(), c.code);
        EXPECT_FALSE(hero->IsFree());
        CBaseWidget* expected = c.set ? hero->GetAnimation(c.set, 0) : hero->GetIdleWidget();
        EXPECT_EQ(hero->GetCurrentAnimation(), expected);
        if (c.restarted)
        {
            EXPECT_LE(dynamic_cast<CSpriteAnimationWidget*>(expected)->GetIndex(), 1);
        }
        EXPECT_TRUE(object->IsWorking());
        EXPECT_TRUE(PersonsWorld::Queue().GetActions().empty());
    }
}

TEST_F(HeroTest, WithGoodsHeCarriesThemHomeWhereTheyAreGiven)
{
    CZarvokh* hero = level.AddHero();
    CTestObject* pile = level.AddObject("slow_pile", 3);
    Order(pile, E_ACTION_ZARVOKH_CUSTOM);
    level.Play(0.8f); // stopped in the pile's box
    EXPECT_TRUE(pile->IsWorking());
    level.Play(1.0f);
    EXPECT_TRUE(pile->IsTaked());
    EXPECT_EQ(hero->GetTask(), CZarvokh::TASK_GO_HOME);
    EXPECT_FALSE(hero->IsFree());
    EXPECT_EQ(hero->GetCurrentAnimation(), hero->GetAnimation(CZarvokh::SET_CARRY, 6));
    EXPECT_EQ(Resources().Get(E_RESOURCE_FOOD), 0);
    level.Play(1.5f);
    EXPECT_FLOAT_EQ(hero->GetPosition().x, 100.0f);
    EXPECT_EQ(Resources().Get(E_RESOURCE_FOOD), 5);
    EXPECT_EQ(hero->GetTask(), CZarvokh::TASK_REST);
    EXPECT_TRUE(hero->IsFree());
    EXPECT_FLOAT_EQ(hero->GetIdleCountdown(), 0.0f);
    EXPECT_EQ(hero->GetCurrentAnimation(), hero->GetIdleWidget());
}

TEST_F(HeroTest, WithoutGoodsHeRestsThenWalksHomeUnlessTheLevelIsComplete)
{
    level.world.Config().SetFloat("zarvokh_idle_time", 1.0f);
    for (bool complete : {false, true})
    {
        SCOPED_TRACE(complete);
        CZarvokh* hero = level.AddHero();
        CTestObject* rock = level.AddObject("rock", 3);
        auto order = std::make_shared<SGameAction>();
        order->object.Reset(rock);
        hero->SetCurrentAction(order);
        hero->PlaceAtPoint(3);
        hero->OnWorkEnded();
        EXPECT_EQ(hero->GetTask(), CZarvokh::TASK_REST);
        EXPECT_TRUE(hero->IsFree());
        EXPECT_FLOAT_EQ(hero->GetIdleCountdown(), 1.0f);
        EXPECT_EQ(hero->GetCurrentAnimation(), hero->GetIdleWidget());
        level.world.Scene().SetLevelComplete(complete);
        level.Play(1.1f);
        EXPECT_EQ(hero->GetTask(), complete ? CZarvokh::TASK_REST : CZarvokh::TASK_GO_HOME);
        EXPECT_EQ(hero->GetState(), complete ? CPerson::STATE_STANDING : CPerson::STATE_WALKING);
        EXPECT_TRUE(hero->IsFree());
        // Home without goods: nothing is given.
        level.Play(2.0f);
        EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 0);
    }
}

TEST_F(HeroTest, ArrivalInsideTheBoxForCustomHooverAndResearchOnly)
{
    const struct
    {
        int kind;
        bool early;
    } cases[] = {
        {E_ACTION_ZARVOKH_CUSTOM, true},
        {E_ACTION_ZARVOKH_CUSTOM_WITH_IDLE, false},
        {E_ACTION_ZARVOKH_SUPER, false},
        {E_ACTION_ZARVOKH_HOOVER, true},
        {E_ACTION_ZARVOKH_RESEARCH, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        CZarvokh* hero = level.AddHero();
        CTestObject* wide = level.AddObject("wide", 5); // its box begins at x = 350
        Order(wide, c.kind);
        level.Play(2.0f);
        EXPECT_EQ(hero->GetState(), CPerson::STATE_STANDING);
        if (c.early)
        {
            EXPECT_NEAR(hero->GetPosition().x, 353.0f, 3.0f);
        }
        else
        {
            EXPECT_FLOAT_EQ(hero->GetPosition().x, 500.0f);
        }
        level.Play(2.0f);
        level.world.Field().GetPersons().SetZarvokh(nullptr);
        level.world.Layer().RemoveChild(hero);
        hero->Destroy();
    }
}

TEST_F(HeroTest, LaddersByTheDirectionOfTheWalk)
{
    // Points 6 to 13 lie 50 units from point 2, point 6 + i in direction i from it: the walk
    // onto point 2 from point 6 + (d + 4) mod 8 comes in direction d. The bottom of a ladder
    // (type 2) shows its first figure when he comes along -x (6) or -x-y (7), the top (type 3)
    // when he comes along +x (2) or +x+y (3); any other direction shows the third figure.
    const float r = 50.0f;
    const float q = 35.3553f;
    level.world.AddPoints({TVZ::Vector(200, -r), TVZ::Vector(200 + q, -q), TVZ::Vector(200 + r, 0),
                           TVZ::Vector(200 + q, q), TVZ::Vector(200, r), TVZ::Vector(200 - q, q),
                           TVZ::Vector(200 - r, 0), TVZ::Vector(200 - q, -q)});
    for (int i = 6; i < 14; ++i)
        level.world.Join({{i, 2}});
    const auto from = [](int direction) { return 6 + (direction + 4) % 8; };
    const struct
    {
        int direction;
        int type;
        int ladder;
    } cases[] = {
        {0, 2, 2}, {1, 2, 2}, {2, 2, 2}, {3, 2, 2}, {4, 2, 2}, {5, 2, 2}, {6, 2, 0}, {7, 2, 0},
        {0, 3, 2}, {1, 3, 2}, {2, 3, 0}, {3, 3, 0}, {4, 3, 2}, {5, 3, 2}, {6, 3, 2}, {7, 3, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("type " + std::to_string(c.type) + " coming in direction " + std::to_string(c.direction));
        CZarvokh* hero = level.AddHero(from(c.direction));
        level.Point(2)->type = c.type;
        hero->FollowRoute({from(c.direction), 2, from(c.direction)});
        ASSERT_EQ(hero->GetDirection(), c.direction);
        while (hero->GetCurrentPoint() != 2)
            level.Play(0.02f);
        EXPECT_TRUE(hero->IsOnLadder());
        EXPECT_FLOAT_EQ(hero->GetSpeed(), CZarvokh::LADDER_SPEED);
        EXPECT_EQ(hero->GetCurrentAnimation(), hero->GetAnimation(CZarvokh::SET_LADDER + c.ladder));
        level.world.Field().GetPersons().SetZarvokh(nullptr);
        level.world.Layer().RemoveChild(hero);
        hero->Destroy();
    }
    // Walking on from the ladder's other end leaves it.
    level.Point(2)->type = 2;
    level.Point(3)->type = 3;
    CZarvokh* hero = level.AddHero(1);
    hero->FollowRoute({1, 2, 3, 4});
    while (hero->GetCurrentPoint() != 3)
        level.Play(0.02f);
    EXPECT_FALSE(hero->IsOnLadder());
    EXPECT_FLOAT_EQ(hero->GetSpeed(), CZarvokh::WALK_SPEED);
}

TEST_F(HeroTest, ABatPointTurnsHimIntoABatForGood)
{
    level.Point(2)->type = 4;
    level.Point(4)->type = 4;
    CZarvokh* hero = level.AddHero();
    hero->GoTo(5);
    while (hero->GetCurrentPoint() != 2)
        level.Play(0.02f);
    EXPECT_TRUE(hero->IsInBatFlight());
    EXPECT_FLOAT_EQ(hero->GetSpeed(), CZarvokh::BAT_SPEED);
    EXPECT_EQ(Sounds("game_bat_transform"), 1);
    EXPECT_FALSE(hero->GetEmitter()->IsStopped());
    EXPECT_EQ(hero->GetForm(), CZarvokh::FORM_WALKING);
    level.Play(0.3f);
    EXPECT_EQ(hero->GetForm(), CZarvokh::FORM_BAT);
    EXPECT_EQ(hero->GetCurrentAnimation(), hero->GetAnimation(CZarvokh::SET_BAT, 2));
    // Off the bat segment he walks at his usual speed, still a bat.
    while (hero->GetCurrentPoint() != 3)
        level.Play(0.02f);
    EXPECT_FALSE(hero->IsInBatFlight());
    EXPECT_FLOAT_EQ(hero->GetSpeed(), CZarvokh::WALK_SPEED);
    EXPECT_EQ(hero->GetForm(), CZarvokh::FORM_BAT);
    // A second bat point plays the change again.
    while (hero->GetCurrentPoint() != 4)
        level.Play(0.02f);
    EXPECT_EQ(Sounds("game_bat_transform"), 2);
    EXPECT_TRUE(hero->IsInBatFlight());
    // Reset for the next level: walking form.
    hero->Reset();
    EXPECT_EQ(hero->GetForm(), CZarvokh::FORM_WALKING);
    EXPECT_FALSE(hero->IsInBatFlight());
    EXPECT_EQ(hero->GetCurrentAnimation(), hero->GetIdleWidget());
}

TEST_F(HeroTest, ABatFlightKeepsTheDirectionItBeganWith)
{
    // 1 -> 2 along +x onto a bat point; on as a bat up to 6 (another bat point), left along -x
    // to 7, a plain point, and down to 8.
    level.world.AddPoints({TVZ::Vector(200, -100), TVZ::Vector(100, -100), TVZ::Vector(100, 100)});
    level.world.Join({{2, 6}, {6, 7}, {7, 8}});
    level.Point(2)->type = 4;
    level.Point(6)->type = 4;
    CZarvokh* hero = level.AddHero();
    hero->FollowRoute({1, 2, 6, 7, 8});
    while (hero->GetCurrentPoint() != 6)
        level.Play(0.02f);
    ASSERT_EQ(hero->GetForm(), CZarvokh::FORM_BAT);
    ASSERT_TRUE(hero->IsInBatFlight());
    // Turned along -x, the bat still flies the way the flight began (+x).
    ASSERT_EQ(hero->GetDirection(), 6);
    EXPECT_EQ(hero->GetCurrentAnimation(), hero->GetAnimation(CZarvokh::SET_BAT, 2));
    // Off the bat points he is a bat that shows each way he goes.
    while (hero->GetCurrentPoint() != 7)
        level.Play(0.02f);
    EXPECT_FALSE(hero->IsInBatFlight());
    ASSERT_EQ(hero->GetDirection(), 4);
    EXPECT_EQ(hero->GetCurrentAnimation(), hero->GetAnimation(CZarvokh::SET_BAT, 4));
}

TEST_F(HeroTest, GoingHomeTheWayHeCameAfterARestHeWalks)
{
    // Home lies on beyond the work place, a point: the walk home goes on along +x, as the walk
    // there did.
    level.world.Config().SetFloat("zarvokh_idle_time", 0.5f);
    CZarvokh* hero = level.AddHero(1);
    hero->SetHome(level.Point(5));
    CTestObject* stump = level.AddObject("stump", 3);
    Order(stump, E_ACTION_ZARVOKH_SUPER);
    level.Play(2.0f); // there, a second of work, then resting
    ASSERT_EQ(hero->GetCurrentPoint(), 3);
    ASSERT_EQ(hero->GetTask(), CZarvokh::TASK_REST);
    EXPECT_EQ(hero->GetCurrentAnimation(), hero->GetIdleWidget());
    level.Play(0.6f);
    ASSERT_EQ(hero->GetTask(), CZarvokh::TASK_GO_HOME);
    ASSERT_EQ(hero->GetState(), CPerson::STATE_WALKING);
    ASSERT_EQ(hero->GetDirection(), 2);
    EXPECT_EQ(hero->GetCurrentAnimation(), hero->GetAnimation(CZarvokh::SET_WALK, 2));
    EXPECT_FALSE(hero->GetIdleWidget()->IsVisible());
}

TEST_F(HeroTest, AGuardsCancelRefundsTheOrderAndSendsHimHome)
{
    Resources().Init(0, 5, 0, 0, 0);
    CZarvokh* hero = level.AddHero();
    CTestObject* rock = level.AddObject("rock", 4);
    Order(rock, E_ACTION_ZARVOKH_CUSTOM);
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 3);
    hero->CancelAction();
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 5);
    EXPECT_EQ(hero->GetTask(), CZarvokh::TASK_GO_HOME);
    EXPECT_TRUE(hero->IsFree());
    EXPECT_EQ(hero->GetCurrentAction(), nullptr);
    EXPECT_EQ(hero->GetTargetPoint(), 1);
    EXPECT_FALSE(PersonsWorld::Queue().HasAction(rock));
    hero->CancelAction(); // without an order: nothing
    EXPECT_EQ(Resources().Get(E_RESOURCE_WOOD), 5);
}

TEST_F(HeroTest, AnOrderStillWaitingWhenTheGoalsAreMetIsTakenByNobody)
{
    Resources().Init(0, 5, 0, 0, 0);
    CZarvokh* hero = level.AddHero();
    CWorker* worker = level.AddWorker();
    CTestObject* rock = level.AddObject("rock", 3);
    CTestObject* pile = level.AddObject("slow_pile", 4);
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(rock, E_ACTION_ZARVOKH_CUSTOM, E_PERFORMER_ZARVOKH));
    ASSERT_TRUE(PersonsWorld::Queue().AddAction(pile, E_ACTION_TAKE_RESOURCE, E_PERFORMER_WORKER));
    level.world.Scene().SetLevelComplete(true);
    hero->GoTo(2, 0.0f);
    level.Play(0.5f);
    EXPECT_EQ(hero->GetCurrentAction(), nullptr);
    EXPECT_NE(hero->GetTask(), CZarvokh::TASK_CUSTOM);
    EXPECT_EQ(hero->GetTargetPoint(), 2);
    EXPECT_EQ(worker->GetAction(), nullptr);
    EXPECT_FALSE(rock->IsWorking());
    EXPECT_FALSE(pile->IsWorking());
}

TEST_F(HeroTest, AnOrderThatEndsAtOnceLeavesHimFree)
{
    // No rest after work: without the fix he would stay busy for the rest of the level.
    level.world.Config().SetFloat("zarvokh_idle_time", 0.0f);
    CZarvokh* hero = level.AddHero();
    CTestObject* here = level.AddObject("quick_rock", 1);
    CTestObject* there = level.AddObject("quick_rock", 3);
    Order(here, E_ACTION_ZARVOKH_CUSTOM);
    EXPECT_TRUE(here->IsTaked());
    EXPECT_EQ(hero->GetTask(), CZarvokh::TASK_REST);
    EXPECT_TRUE(hero->IsFree());
    Order(there, E_ACTION_ZARVOKH_CUSTOM);
    EXPECT_EQ(hero->GetTask(), CZarvokh::TASK_CUSTOM);
    level.Play(1.0f);
    EXPECT_TRUE(there->IsTaked());
}

TEST_F(HeroTest, StepScriptsSeeTheHeroWithHisOwnMethods)
{
    ConsoleCapture console;
    CZarvokh* hero = level.AddHero();
    level.Point(2)->stepS = "this:ConvertToBat()";
    hero->GoTo(3);
    level.Play(1.0f);
    EXPECT_FALSE(console.HasErrors());
    EXPECT_EQ(hero->GetForm(), CZarvokh::FORM_BAT);
    EXPECT_EQ(Sounds("game_bat_transform"), 1);
}

TEST_F(HeroTest, TheVoiceNamesOneOfFive)
{
    CZarvokh* hero = level.AddHero();
    for (unsigned seed = 1; seed <= 30; ++seed)
    {
        TVZ::SRand(seed);
        level.world.sounds.clear();
        hero->PlayVoice();
        ASSERT_EQ(level.world.sounds.size(), 1u);
        const std::string& name = level.world.sounds.front();
        EXPECT_EQ(name.rfind("person_zarvokh_", 0), 0u) << name;
        const int n = std::stoi(name.substr(15));
        EXPECT_TRUE(n >= 1 && n <= 5) << name;
    }
}

TEST_F(HeroTest, WalkingOnFromTheFinishPointFinishesTheLevelButStoppingThereDoesNot)
{
    // With the level finishing by script, the scene's finish runs the level's finish script.
    level.world.Scene().SetManualFinish(true);
    level.Field().SetFinishScript("g_Finished = (g_Finished or 0) + 1");
    level.Point(3)->type = E_POINT_FINISH;
    CZarvokh* hero = level.AddHero();
    hero->GoTo(3);
    level.Play(2.0f);
    EXPECT_EQ(hero->GetCurrentPoint(), 3);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Finished"), "");
    hero->GoTo(5);
    level.Play(2.0f);
    EXPECT_EQ(GameWorld::LuaGlobal("g_Finished"), "1");
    EXPECT_FLOAT_EQ(hero->GetSpeed(), CZarvokh::WALK_SPEED);
}
