// Guards: the look with its shadow by the content version, the vision cone in the persons'
// coordinates (inside, at its edges and outside, turned with the guard, on a moved layer), the
// orders it cancels, the patrol with its waits and log lines, the road spot that follows, the
// pause, the fade of a deactivated guard and bad patrols.
#include "CharactersWorld.h"
#include "ConsoleCapture.h"

#include "core/GameApplication.h"
#include "core/LogFile.h"
#include "objects/buildings/BaseBuilding.h"
#include "objects/buildings/GuardTowerBuilding.h"
#include "play/GameResources.h"
#include "ui/SpriteAnimationWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

using persons_test::CharactersWorld;
using persons_test::CTestObject;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// Follows a guard from his looks over what he sees to where he walks, on a level that is already
// running. His update looks for persons in the vision cone and cancels the orders of those on
// their way to certain jobs, so tests place a person, set a task and call Update(0.0f), which
// checks the cone while nobody moves. A patrol needs its points added before Run. A guard of a
// tower gets his flag, then the tower mode, and is then sent out with GoTo, a task and a target.
// The raid targets belong to the class and are cleared by the test that adds one.
class GuardTest : public ::testing::Test
{
protected:
    // An order record of an object, held by a performer as if the dispatch had given it.
    std::shared_ptr<SGameAction> HeldOrder(CBasePathObject* object, int performer)
    {
        auto order = std::make_shared<SGameAction>();
        order->object.Reset(object);
        order->performer = performer;
        order->taken = true;
        CharactersWorld::Queue().QueueAction(order);
        return order;
    }

    // A place `ahead` units from the point of the guard's cone (5 units above his feet, where
    // it turns with him) along its middle, turned by the direction (0 up the screen, then
    // clockwise by 45 degrees), and `side` units across it.
    static TVZ::Vector Place(const CGuard& guard, int direction, float ahead, float side)
    {
        // Turns steps of 45 degrees into radians: direction 2 gives 90 degrees.
        const double angle = direction * 45.0 * 3.14159265358979323846 / 180.0;
        const float x = side;
        // The screen's y grows downwards, so a place ahead of a guard who looks up has a negative
        // y.
        const float y = -ahead;
        const float c = static_cast<float>(std::cos(angle));
        const float s = static_cast<float>(std::sin(angle));
        // A plain rotation about the cone's point. With direction 2, 50 ahead and 0 aside, (0,
        // -50) becomes (50, 0), a place to his right, and the 5 units up are added unturned.
        return guard.GetPosition() + TVZ::Vector(0, -5) + TVZ::Vector(x * c - y * s, x * s + y * c);
    }

    CharactersWorld level;
};
} // namespace

TEST_F(GuardTest, TheLookHoldsEverySetAndTheCone)
{
    // Made before the guard, so that errors while his animations load are caught.
    ConsoleCapture console;
    CGuard* guard = level.AddGuard(2);
    EXPECT_FALSE(console.HasErrors());
    for (int base : {CGuard::SET_WALK, CGuard::SET_STAND, CGuard::SET_FIGHT})
    {
        for (int direction = 0; direction < 8; ++direction)
            ASSERT_NE(guard->GetAnimation(base, direction), nullptr) << base + direction;
    }
    // He stands facing the viewer, shown at the first change of animation.
    EXPECT_EQ(guard->GetCurrentAnimation(), guard->GetAnimation(CGuard::SET_STAND, 3));
    EXPECT_FALSE(guard->GetCurrentAnimation()->IsVisible());
    ASSERT_NE(guard->GetVisionCone(), nullptr);
    // The same offset that Place adds; if the cone is moved, both have to change together.
    EXPECT_EQ(guard->GetVisionCone()->GetPosition(), TVZ::Vector(0, -5));
    EXPECT_EQ(guard->GetSpeed(), 20.0f);
    EXPECT_FALSE(guard->HasSpeedModifiers());
    EXPECT_EQ(guard->GetPersonType(), CPerson::PERSON_WALKER);
}

TEST_F(GuardTest, HisShadowBelongsToTheFirstContentVersion)
{
    const struct
    {
        int version; // 0: no key
        bool shadow;
    } cases[] = {{0, true}, {1, true}, {2, false}, {3, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.version);
        CharactersWorld world;
        // Version 0 leaves the key out, and the row expects the same shadow as version 1, so a
        // missing key counts as the first version.
        if (c.version > 0)
            world.world.Config().SetInt("zarvokh_version", c.version);
        // Set before the guard is made, because his shadow is already in place when AddGuard
        // returns. The 3 comes back as the shadow's y.
        world.world.Config().SetFloat("guard_shadow_offset_y", 3.0f);
        CGuard* guard = world.AddGuard(0);
        EXPECT_EQ(guard->GetShadow() != nullptr, c.shadow);
        if (c.shadow)
        {
            EXPECT_EQ(guard->GetShadow()->GetParent(), guard);
            EXPECT_EQ(guard->GetShadow()->GetPosition(), TVZ::Vector(0, 3));
            EXPECT_EQ(guard->GetShadow()->GetScale().x, 0.75f);
        }
    }
}

TEST_F(GuardTest, TheConeSeesAheadOfHimWhicheverWayHeLooks)
{
    // Pairs of places close to the cone's borders. It ends between 98 and 102 units ahead, and 55
    // units ahead its side edges lie between 21 and 25. The corner at 84 and 33 is farther aside
    // and still seen, which shows that the cone widens with the distance.
    const struct
    {
        const char* name;
        float ahead;
        float side;
        bool seen;
    } places[] = {
        {"ahead", 50.0f, 0.0f, true},
        {"near the far end", 98.0f, 0.0f, true},
        {"beyond the far end", 102.0f, 0.0f, false},
        {"inside the left edge", 55.0f, -21.0f, true},
        {"outside the left edge", 55.0f, -25.0f, false},
        {"inside the right edge", 55.0f, 21.0f, true},
        {"outside the right edge", 55.0f, 25.0f, false},
        {"in a far corner", 84.0f, 33.0f, true},
        {"behind the point", -3.0f, 0.0f, false},
        {"behind him", -20.0f, 0.0f, false},
    };
    CGuard* guard = level.AddGuard(2);
    // The four straight directions and one diagonal, so a cone turned the wrong way round or by a
    // wrong angle fails in at least one of them.
    for (int direction : {0, 1, 2, 4, 6})
    {
        guard->OnDirectionChanged(direction);
        EXPECT_FLOAT_EQ(guard->GetVisionCone()->GetRotation(), direction * 45.0f);
        // No step is played here, so the polygon that Sees tests is renewed by hand after the
        // turn.
        guard->UpdateWorldPolygon();
        for (const auto& place : places)
        {
            SCOPED_TRACE(std::string(place.name) + " in direction " + std::to_string(direction));
            EXPECT_EQ(guard->Sees(Place(*guard, direction, place.ahead, place.side)), place.seen);
        }
    }
}

TEST_F(GuardTest, TheConeIsInTheCoordinatesOfTheLayerWhereThePersonsStand)
{
    // The layer drawn moved and enlarged: places of the layer's own count.
    level.world.Layer().SetPosition(TVZ::Vector(300, -120));
    // With the scale counted in, the cone would reach 200 units instead of 100, and the place 120
    // ahead, which has to stay unseen, would be inside.
    level.world.Layer().SetScaleOne(2.0f);
    CGuard* guard = level.AddGuard(2);
    guard->OnDirectionChanged(2);
    guard->UpdateWorldPolygon();
    EXPECT_TRUE(guard->Sees(guard->GetPosition() + TVZ::Vector(60, -5)));
    EXPECT_FALSE(guard->Sees(guard->GetPosition() + TVZ::Vector(-60, -5)));
    EXPECT_FALSE(guard->Sees(guard->GetPosition() + TVZ::Vector(120, -5)));
}

TEST_F(GuardTest, WorkersWalkingToAnOrderInTheConeLoseIt)
{
    // The tasks of walking to a job lose their order, except painting. Work already begun, the way
    // home and idling outside are left alone.
    const struct
    {
        int task;
        bool cancelled;
    } cases[] = {{CWorker::TASK_TAKE, true},         {CWorker::TASK_CLEAR, true},      {CWorker::TASK_REPAIR, true},
                 {CWorker::TASK_TEAR, true},         {CWorker::TASK_HARVEST, true},    {CWorker::TASK_CUSTOM, true},
                 {CWorker::TASK_REMOVE_ACID, true},  {CWorker::TASK_REMOVE_TOWER, true}, {CWorker::TASK_PAINT, false},
                 {CWorker::TASK_WORK, false},        {CWorker::TASK_WORK_HANDS, false}, {CWorker::TASK_WORK_REPAIR, false},
                 {CWorker::TASK_GO_HOME, false},     {CWorker::TASK_IDLE_OUTSIDE, false}};
    for (const auto& c : cases)
    {
        // The same task is tried a second time behind the guard, where no order may be lost: it is
        // the cone that cancels and not the guard's presence.
        for (bool inside : {true, false})
        {
            SCOPED_TRACE(std::to_string(c.task) + (inside ? " inside" : " outside"));
            CharactersWorld world;
            world.world.Scene().GetResources().Init(0, 10, 0, 0, 0);
            // He looks up, away from the road.
            CGuard* guard = world.AddGuard(2);
            guard->OnDirectionChanged(0);
            CTestObject* rock = world.AddObject("rock", 4);
            CWorker* worker = world.AddWorker(0);
            ASSERT_TRUE(CharactersWorld::Queue().AddAction(rock, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
            // One step hands the rock's order to the worker. The row's task is put over it
            // afterwards, so the order is the same in all rows and only the task differs.
            world.Play(0.02f);
            ASSERT_NE(worker->GetAction(), nullptr);
            worker->SetTask(c.task);
            // The guard looks up, so 50 units above him is 45 ahead of the cone's point, and 50
            // below is behind it.
            worker->SetPosition(guard->GetPosition() + TVZ::Vector(0.0f, inside ? -50.0f : 50.0f));
            // A step of no length: the cone is checked, while the worker and the guard stay
            // exactly where they are.
            guard->Update(0.0f);
            // Compares two truths, so the line fails for an order lost wrongly as well as for one
            // kept wrongly.
            EXPECT_EQ(worker->GetAction() == nullptr, inside && c.cancelled);
            if (inside && c.cancelled)
            {
                // The order's 2 wood come back; he walks home, free.
                EXPECT_EQ(world.world.Scene().GetResources().Get(E_RESOURCE_WOOD), 10);
                EXPECT_EQ(worker->GetTask(), CWorker::TASK_GO_HOME);
                EXPECT_TRUE(worker->IsFree());
            }
        }
    }
}

TEST_F(GuardTest, TheHeroLosesOnlyHisFirstFourKindsOfOrderInTheCone)
{
    // Research, the way home and rest are the cases in which he may walk through the cone without
    // losing his order.
    const struct
    {
        int task;
        bool cancelled;
    } cases[] = {{CZarvokh::TASK_CUSTOM, true},   {CZarvokh::TASK_CUSTOM_WITH_IDLE, true},
                 {CZarvokh::TASK_SUPER, true},    {CZarvokh::TASK_HOOVER, true},
                 {CZarvokh::TASK_RESEARCH, false}, {CZarvokh::TASK_GO_HOME, false},
                 {CZarvokh::TASK_REST, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.task);
        CharactersWorld world;
        // He looks up, away from the road.
        CGuard* guard = world.AddGuard(2);
        guard->OnDirectionChanged(0);
        CZarvokh* hero = world.AddHero(1);
        CTestObject* stump = world.AddObject("stump", 4);
        ASSERT_TRUE(CharactersWorld::Queue().AddAction(stump, E_ACTION_ZARVOKH_CUSTOM, E_PERFORMER_ZARVOKH));
        world.Play(0.02f);
        ASSERT_NE(hero->GetCurrentAction(), nullptr);
        // The order given is the same in each row; the guard goes by the hero's task, which is
        // replaced here.
        hero->SetTask(c.task);
        hero->SetPosition(guard->GetPosition() + TVZ::Vector(0.0f, -50.0f));
        guard->Update(0.0f);
        EXPECT_EQ(hero->GetCurrentAction() == nullptr, c.cancelled);
    }
}

TEST_F(GuardTest, HisPatrolIsSortedAndWalkedBackAndForthWithItsWaits)
{
    CGuard* guard = level.AddGuard(5);
    guard->SetSpeed(100.0f);
    // Added out of sequence on purpose. The last argument is the key to sort by: 10, 20 and 30
    // give the points 1, 3 and 5.
    guard->AddPoint(level.Point(3), 0.5f, 20);
    guard->AddPoint(level.Point(1), 1.0f, 10);
    guard->AddPoint(level.Point(5), 0.0f, 30);
    guard->Run();
    // On the first point at once.
    EXPECT_FLOAT_EQ(guard->GetPosition().x, 100.0f);
    std::vector<std::pair<int, float>> arrivals; // (point, time)
    float t = 0.0f;
    int state = guard->GetState();
    while (t < 11.0f)
    {
        level.Play(0.02f);
        t += 0.02f;
        // An arrival is the change from walking to standing between two steps. Point 5 shows up
        // too, although its wait is 0.
        if (guard->GetState() == CPerson::STATE_STANDING && state == CPerson::STATE_WALKING)
            arrivals.emplace_back(guard->GetCurrentPoint(), t);
        state = guard->GetState();
    }
    // 1 -> 3 (2 s), wait 0.5; 3 -> 5 (2 s), no wait; 5 -> 3, wait 0.5; 3 -> 1, wait 1; 1 -> 3.
    const std::vector<std::pair<int, float>> expected = {{3, 2.0f}, {5, 4.5f}, {3, 6.5f}, {1, 9.0f}};
    // Stops the test here if arrivals are missing, as the loop below reads by index.
    ASSERT_GE(arrivals.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(arrivals[i].first, expected[i].first) << i;
        // The tolerance of 0.15 s allows for the steps of 0.02 s that turns and arrivals are
        // rounded to, which add up along the patrol.
        EXPECT_NEAR(arrivals[i].second, expected[i].second, 0.15f) << i;
    }
    // Standing at a point he shows his stand towards the way he came.
    EXPECT_EQ(guard->GetAnimation(CGuard::SET_STAND, 6)->GetParent() == guard,
              guard->GetState() == CPerson::STATE_STANDING);
}

TEST_F(GuardTest, HisRunWritesItsLogLines)
{
    const std::string path = (std::filesystem::temp_directory_path() / "tvz_guard_log.txt").string();
    TVZ::CLogFile& log = level.world.App().GetLog();
    ASSERT_TRUE(log.Open(path));
    CGuard* guard = level.AddGuard(0);
    guard->Run(); // no points: the start only
    guard->AddPoint(level.Point(0), 0.0f, 0);
    guard->AddPoint(level.Point(1), 0.0f, 1);
    guard->Run();
    guard->Update(0.02f);
    // Closed before the file is read back, so that the lines written are in it.
    log.Close();
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // Three calls make five lines: the run without points writes its start and nothing more, the
    // second run writes both of its lines, and the single update writes a pair as well.
    EXPECT_EQ(text.str(), "CGuard::Run - Start\nCGuard::Run - Start\nCGuard::Run - End\nCGuard::Update - Start\n"
                          "CGuard::Update - End\n");
    std::filesystem::remove(path);
}

TEST_F(GuardTest, TheRoadSpotFollowsHimAndTakesNoClicks)
{
    CGuard* guard = level.AddGuard(0);
    CPersonSpotObject* spot = guard->GetSpot();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetParent(), &level.world.Layer());
    EXPECT_EQ(spot->GetPerson(), guard);
    // The name of the record that CharacterRecords adds; from there the spot has its size and the
    // second a fight takes.
    EXPECT_EQ(spot->GetResourceId(), "guardian");
    EXPECT_EQ(spot->GetPoint(), level.Point(0));
    EXPECT_FALSE(spot->GetCatchTouch());
    EXPECT_TRUE(spot->IsDisabled());
    // Added again (to the same layer), he keeps his one spot.
    level.world.Layer().RemoveChild(guard);
    level.world.Layer().AddChild(guard);
    level.world.Layer().UpdateChildList();
    EXPECT_EQ(guard->GetSpot(), spot);
    // Down a road: the spot goes along, its point the last one reached, drawn just below him.
    level.world.AddPoints({TVZ::Vector(0, 200)});
    level.world.Join({{0, 6}});
    guard->SetSpeed(100.0f);
    guard->AddPoint(level.Point(0), 5.0f, 0);
    guard->AddPoint(level.Point(6), 5.0f, 1);
    guard->Run();
    // Half of the 200 units: the spot has moved with him while its point is still the one he came
    // from.
    level.Play(1.0f);
    EXPECT_EQ(spot->GetPosition(), guard->GetPosition());
    EXPECT_EQ(spot->GetPoint(), level.Point(0));
    // Further down the screen means a higher layer. Up to 7 units of difference are allowed
    // between the layer and his y; the spot's layer is then exactly 5 less.
    EXPECT_LT(std::abs(guard->GetLayer() - static_cast<int>(guard->GetPosition().y)), 8);
    EXPECT_EQ(spot->GetLayer(), guard->GetLayer() - 5);
    // Arrived after 2.0 s in all, and the wait of 5 s keeps him there while the spot is checked.
    level.Play(1.1f);
    EXPECT_EQ(spot->GetPoint(), level.Point(6));
    EXPECT_EQ(spot->GetPosition(), TVZ::Vector(0, 200));
}

TEST_F(GuardTest, WhileTheGameIsPausedHeNeitherWalksNorWatchesNorWaits)
{
    CGuard* guard = level.AddGuard(1);
    guard->OnDirectionChanged(2);
    guard->AddPoint(level.Point(1), 0.5f, 0);
    guard->AddPoint(level.Point(3), 0.5f, 1);
    guard->Run();
    level.Play(1.0f);
    level.world.Scene().SetPaused(true);
    const TVZ::Vector at = guard->GetPosition();
    CTestObject* stump = level.AddObject("stump", 5);
    CWorker* worker = level.AddWorker(0);
    ASSERT_TRUE(CharactersWorld::Queue().AddAction(stump, E_ACTION_CLEAR_OBSTACLE, E_PERFORMER_WORKER));
    // The order is handed out although the scene is paused, which gives the worker something to
    // lose.
    level.Play(0.02f);
    worker->SetPosition(guard->GetPosition() + TVZ::Vector(40, -5));
    // The worker is held still, in the cone 40 units ahead of a guard who looks right, so he
    // cannot leave it before the pause ends.
    worker->SetPaused(true);
    // At 20 units a second a guard who ignored the pause would have gone up to 40 units and
    // cancelled the order.
    level.Play(2.0f);
    EXPECT_EQ(guard->GetPosition(), at);
    EXPECT_NE(worker->GetAction(), nullptr);
    level.world.Scene().SetPaused(false);
    // One step after the pause is enough for both effects: the order is cancelled and the guard
    // has moved on.
    level.Play(0.02f);
    EXPECT_EQ(worker->GetAction(), nullptr);
    EXPECT_NE(guard->GetPosition(), at);
}

TEST_F(GuardTest, ADeactivatedGuardStopsAtHisNextPointAndFadesAway)
{
    CGuard* guard = level.AddGuard(0);
    guard->SetSpeed(100.0f);
    guard->AddPoint(level.Point(0), 0.0f, 0);
    guard->AddPoint(level.Point(2), 0.0f, 1);
    guard->Run();
    level.Play(0.5f);
    // Called halfway, 50 units from point 0, so stopping at once and going on to point 2 can be
    // told apart.
    guard->Deactivate();
    EXPECT_FALSE(guard->GetVisionCone()->IsVisible());
    // The fade and the shrinking are over before he has reached the point; he goes on walking
    // unseen.
    level.Play(0.45f);
    EXPECT_EQ(guard->GetColor().GetA(), 0u);
    EXPECT_NEAR(guard->GetScale().x, 0.0f, 0.01f);
    // The 150 units left take 1.5 s. The time beyond that shows that he does not turn back on his
    // patrol.
    level.Play(3.0f);
    EXPECT_FLOAT_EQ(guard->GetPosition().x, 200.0f);
    EXPECT_EQ(guard->GetState(), CPerson::STATE_STANDING);
    EXPECT_EQ(guard->GetParent(), &level.world.Layer());
}

TEST_F(GuardTest, APatrolWithoutPointsStaysPut)
{
    CGuard* guard = level.AddGuard(4);
    {
        // The block limits the capture to the null point, so nothing from the runs below is mixed
        // in.
        ConsoleCapture console;
        guard->AddPoint(nullptr, 1.0f, 0);
        EXPECT_TRUE(console.HasErrors());
    }
    guard->Run();
    guard->AddPoint(level.Point(4), 1.0f, 0);
    // A single point is no patrol either: there is nowhere to walk, so he stays inactive on his
    // point.
    guard->Run();
    level.Play(1.0f);
    EXPECT_FALSE(guard->IsActive());
    EXPECT_FLOAT_EQ(guard->GetPosition().x, 400.0f);
}

TEST_F(GuardTest, TowerModeHidesTheConeAndSpeedsHimUp)
{
    CGuard* guard = level.AddGuard(0);
    guard->SetTowerFlag(1);
    guard->SetTowerMode();
    EXPECT_FALSE(guard->HasVisionCone());
    // Four times his usual 20, and the animation runs four times as fast, so his steps still match
    // the ground he covers.
    EXPECT_EQ(guard->GetSpeed(), 80.0f);
    EXPECT_EQ(guard->GetAnimationSpeed(), 4.0f);
    EXPECT_FALSE(guard->GetSpot()->GetCatchTouch());
    // Walking out, his spot takes clicks (the companion's fight), also after a fight before.
    guard->Update(0.0f);
    // Marks the spot as if a fight had been there already; GoTo has to take the mark off, or the
    // companion could not be sent against him again.
    guard->GetSpot()->SetTaked(true);
    guard->GoTo(3);
    EXPECT_TRUE(guard->GetSpot()->GetCatchTouch());
    EXPECT_FALSE(guard->GetSpot()->IsDisabled());
    EXPECT_FALSE(guard->GetSpot()->IsTaked());
    level.Play(0.1f);
    auto* walk = dynamic_cast<TVZ::tarvel::ui::CSpriteAnimationWidget*>(guard->GetCurrentAnimation());
    ASSERT_NE(walk, nullptr);
    // The guard's factor must also reach the walk that is shown, not just stay in his own field.
    EXPECT_EQ(walk->GetSpeed(), 4.0f);
}

TEST_F(GuardTest, ATowerGuardDismantlesHisTargetThenLeavesItAsItWas)
{
    // The food building needs a record for level 1, where it starts, and one for level 0, to which
    // the guard brings it down. Both are put in before the closing tag and the whole set is loaded
    // again.
    std::string records = persons_test::CharacterRecords();
    records.insert(records.rfind("</objects>"), R"(<object id="building_food_0" take_time="1"><size x="150" y="130"/></object>
  <object id="building_food_1" take_time="1"><size x="150" y="130"/></object>
)");
    level.world.LoadObjects(records);
    auto* target = dynamic_cast<CBaseBuilding*>(
        level.world.Place(R"(<object type="building_food" x="300" y="60" point="3" level="1"/>)"));
    ASSERT_NE(target, nullptr);
    CGuard* guard = level.AddGuard(0);
    guard->SetTowerFlag(1);
    guard->SetTowerMode();
    guard->Update(0.0f);
    // Sent out as the tower sends him.
    guard->SetVisible(true);
    guard->GoTo(3);
    guard->SetTask(CGuard::TASK_RAID);
    guard->SetTargetObject(target);
    // Entered by hand, as no tower stands in this level to choose the target.
    CGuardTowerBuilding::AddRaidTarget(target);
    // 300 units at 80 a second take 3.75 s; the limit of 400 steps allows 8 s.
    for (int i = 0; i < 400 && !guard->IsWorking(); ++i)
        level.Play(0.02f);
    ASSERT_TRUE(guard->IsWorking());
    EXPECT_TRUE(target->IsDismantling());
    // Facing the building, drawn below its point.
    EXPECT_EQ(guard->GetCurrentAnimation(), guard->GetAnimation(CGuard::SET_FIGHT, 4));
    // The work takes the record's one second. After it the building is a level lower, the mark of
    // dismantling is gone, and the guard has no task left.
    level.Play(1.1f);
    EXPECT_EQ(target->GetLevel(), 0);
    EXPECT_FALSE(target->IsDismantling());
    EXPECT_FALSE(guard->IsWorking());
    EXPECT_EQ(guard->GetTask(), CGuard::TASK_NONE);
    EXPECT_FALSE(CGuardTowerBuilding::IsRaidTarget(target));
    // His work done, he fades like a beaten guard and is fully transparent within these 0.3 s.
    level.Play(0.3f);
    EXPECT_EQ(guard->GetColor().GetA(), 0u);
    // The list outlives this world because the class holds it, so it is emptied for the tests that
    // come after.
    CGuardTowerBuilding::ClearRaidTargets();
}
