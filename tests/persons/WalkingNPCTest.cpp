// Walking townsfolk: the look with its speed, the patrol sorted by its keys and walked back and
// forth with the wait of each point, the fade of a deactivated walker, its layer, and bad
// patrols.
#include "ConsoleCapture.h"
#include "PersonsWorld.h"

#include "persons/WalkingNPC.h"
#include "ui/SpriteAnimationWidget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using persons_test::PersonsWorld;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// A look of a walker at 100 units a second (a segment of the test road takes a second).
const char* const FAST_LOOK = R"(<elements>
  <element id="speed" type="float" value="100"/>
  <object type="sprite_animation" tag="1000" texture="images/persons/townsfolk/baker/walk_0.png" frames_map="1"/>
  <object type="sprite_animation" tag="1002" texture="images/persons/townsfolk/baker/walk_2.png" frames_map="1"/>
  <object type="sprite_animation" tag="1006" texture="images/persons/townsfolk/baker/walk_6.png" frames_map="1"/>
  <object type="sprite_animation" tag="1102" texture="images/persons/townsfolk/baker/rest_2.png" frames_map="1"/>
  <object type="sprite_animation" tag="1103" texture="images/persons/townsfolk/baker/rest_3.png" frames_map="1"/>
  <object type="sprite_animation" tag="1106" texture="images/persons/townsfolk/baker/rest_6.png" frames_map="1"/>
</elements>)";

class WalkingNPCTest : public ::testing::Test
{
protected:
    WalkingNPCTest()
    {
        level.world.UseOwnLevels();
        level.world.WriteData("xml/screens/game/townsfolk/fast.xml", FAST_LOOK);
    }

    // A walker in the fast look on the field's layer.
    CWalkingNPC* AddWalker()
    {
        auto* walker = TVZ::tarvel::Create<CWalkingNPC>();
        level.world.Layer().AddChild(walker);
        walker->SetSkin("xml/screens/game/townsfolk/fast.xml");
        return walker;
    }

    // Plays for a time and notes every new target point the walker sets out for.
    std::vector<int> Targets(CWalkingNPC& walker, float seconds)
    {
        std::vector<int> targets;
        for (float t = 0.0f; t < seconds; t += 0.02f)
        {
            if (walker.GetState() == CPerson::STATE_WALKING &&
                (targets.empty() || targets.back() != walker.GetTargetPoint()))
                targets.push_back(walker.GetTargetPoint());
            level.Play(0.02f);
        }
        return targets;
    }

    PersonsWorld level;
};
} // namespace

TEST_F(WalkingNPCTest, TheShippedLooksHoldBothSetsAndASpeed)
{
    ConsoleCapture console;
    for (const char* look : {"xml/screens/game/townsfolk/baker.xml", "xml/screens/game/townsfolk/farmer.xml"})
    {
        SCOPED_TRACE(look);
        auto* walker = TVZ::tarvel::Create<CWalkingNPC>();
        level.world.Layer().AddChild(walker);
        EXPECT_EQ(walker->GetSpeed(), CWalkingNPC::DEFAULT_SPEED);
        walker->SetSkin(look);
        EXPECT_NE(walker->GetSpeed(), CWalkingNPC::DEFAULT_SPEED);
        for (int base : {CWalkingNPC::SET_WALK, CWalkingNPC::SET_REST})
        {
            for (int direction = 0; direction < 8; ++direction)
                ASSERT_NE(walker->GetAnimation(base, direction), nullptr) << base + direction;
        }
        // It rests facing the viewer; the other widgets are not its children.
        EXPECT_EQ(walker->GetCurrentAnimation(), walker->GetAnimation(CWalkingNPC::SET_REST, 3));
        EXPECT_EQ(walker->GetCurrentAnimation()->GetParent(), walker);
        EXPECT_EQ(walker->GetAnimation(CWalkingNPC::SET_WALK, 3)->GetParent(), nullptr);
        EXPECT_EQ(walker->GetPersonType(), CPerson::PERSON_WALKER);
        EXPECT_FALSE(walker->HasSpeedModifiers());
        EXPECT_EQ(walker->GetLayerOffset(), -100);
    }
    EXPECT_FALSE(console.HasErrors());
}

TEST_F(WalkingNPCTest, ALookWithoutASpeedKeepsTheWalkersSpeed)
{
    level.world.WriteData("xml/screens/game/townsfolk/slow.xml",
                          R"(<elements><object type="sprite_animation" tag="1103" texture="images/persons/townsfolk/baker/rest_3.png" frames_map="1"/></elements>)");
    auto* walker = TVZ::tarvel::Create<CWalkingNPC>();
    level.world.Layer().AddChild(walker);
    walker->SetSpeed(33.0f);
    walker->SetSkin("xml/screens/game/townsfolk/slow.xml");
    EXPECT_EQ(walker->GetSpeed(), 33.0f);
    EXPECT_NE(walker->GetCurrentAnimation(), nullptr);
}

TEST_F(WalkingNPCTest, ThePatrolIsSortedAndWalkedBackAndForth)
{
    CWalkingNPC* walker = AddWalker();
    // Given out of order: the keys put points 0, 2 and 4 in a row.
    walker->AddPoint(level.Point(4), 0.0f, 3);
    walker->AddPoint(level.Point(0), 0.0f, 1);
    walker->AddPoint(level.Point(2), 0.0f, 2);
    EXPECT_FALSE(walker->IsActive());
    walker->Run();
    EXPECT_TRUE(walker->IsActive());
    // It starts on the first record's point.
    EXPECT_EQ(walker->GetPosition().x, 0.0f);
    EXPECT_EQ(Targets(*walker, 10.5f), (std::vector<int>{2, 4, 2, 0, 2, 4}));
}

TEST_F(WalkingNPCTest, ItRestsForTheWaitOfThePointReached)
{
    CWalkingNPC* walker = AddWalker();
    walker->AddPoint(level.Point(0), 1.0f, 0);
    walker->AddPoint(level.Point(1), 0.5f, 1);
    walker->Run();
    // 100 units at 100 a second: at point 1 after a second, resting for 0.5 s.
    level.Play(1.1f);
    EXPECT_EQ(walker->GetState(), CPerson::STATE_STANDING);
    EXPECT_FLOAT_EQ(walker->GetPosition().x, 100.0f);
    EXPECT_EQ(walker->GetCurrentAnimation(), walker->GetAnimation(CWalkingNPC::SET_REST, 2));
    level.Play(0.3f);
    EXPECT_FLOAT_EQ(walker->GetPosition().x, 100.0f);
    level.Play(0.2f);
    EXPECT_EQ(walker->GetState(), CPerson::STATE_WALKING);
    EXPECT_EQ(walker->GetCurrentAnimation(), walker->GetAnimation(CWalkingNPC::SET_WALK, 6));
    // Back at point 0 after another second, resting there for a second.
    level.Play(1.0f);
    EXPECT_EQ(walker->GetState(), CPerson::STATE_STANDING);
    level.Play(0.8f);
    EXPECT_FLOAT_EQ(walker->GetPosition().x, 0.0f);
    level.Play(0.3f);
    EXPECT_GT(walker->GetPosition().x, 0.0f);
}

TEST_F(WalkingNPCTest, AWaitOfZeroWalksOnAtOnce)
{
    CWalkingNPC* walker = AddWalker();
    walker->AddPoint(level.Point(0), 0.0f, 0);
    walker->AddPoint(level.Point(1), 0.0f, 1);
    walker->Run();
    level.Play(1.06f);
    // Turned at point 1 in the frame after the arrival.
    EXPECT_EQ(walker->GetState(), CPerson::STATE_WALKING);
    EXPECT_EQ(walker->GetTargetPoint(), 0);
    EXPECT_LT(walker->GetPosition().x, 100.0f);
}

TEST_F(WalkingNPCTest, FewerThanTwoPointsNeverMove)
{
    CWalkingNPC* walker = AddWalker();
    walker->SetPosition(TVZ::Vector(42.0f, 7.0f));
    walker->Run();
    walker->AddPoint(level.Point(3), 1.0f, 0);
    walker->Run();
    level.Play(2.0f);
    EXPECT_FALSE(walker->IsActive());
    EXPECT_EQ(walker->GetPosition(), TVZ::Vector(42.0f, 7.0f));
    EXPECT_EQ(walker->GetState(), CPerson::STATE_STANDING);
}

TEST_F(WalkingNPCTest, ADeactivatedWalkerEndsItsWalkAndFadesAway)
{
    CWalkingNPC* walker = AddWalker();
    walker->AddPoint(level.Point(0), 0.0f, 0);
    walker->AddPoint(level.Point(2), 0.0f, 1);
    walker->Run();
    level.Play(0.5f);
    walker->Deactivate();
    EXPECT_TRUE(walker->GetPatrol().GetPoints().empty());
    // The fade: 0.4 s out while it swells to 1.1 in 0.2 s and shrinks to nothing in 0.2 s.
    level.Play(0.2f);
    EXPECT_NEAR(walker->GetScale().x, 1.1f, 0.01f);
    level.Play(0.24f);
    EXPECT_EQ(walker->GetColor().GetA(), 0u);
    EXPECT_NEAR(walker->GetScale().x, 0.0f, 0.01f);
    // It still walks to the end of its walk, and stays there, in the tree.
    level.Play(3.0f);
    EXPECT_FLOAT_EQ(walker->GetPosition().x, 200.0f);
    EXPECT_EQ(walker->GetState(), CPerson::STATE_STANDING);
    EXPECT_EQ(walker->GetParent(), &level.world.Layer());
    EXPECT_FALSE(walker->IsDestroyed());
}

TEST_F(WalkingNPCTest, ItsLayerLiesItsOffsetBelowItsHeight)
{
    level.world.AddPoints({TVZ::Vector(0, 0), TVZ::Vector(0, 300)});
    level.world.Join({{6, 7}});
    CWalkingNPC* walker = AddWalker();
    CWorker* worker = level.AddWorker(7);
    walker->AddPoint(level.Point(6), 0.0f, 0);
    walker->AddPoint(level.Point(7), 5.0f, 1);
    walker->Run();
    level.Play(3.2f);
    EXPECT_FLOAT_EQ(walker->GetPosition().y, 300.0f);
    worker->OnMove(worker->GetPosition());
    EXPECT_EQ(worker->GetLayer() - walker->GetLayer(), 100);
    // Another offset, by script.
    walker->SetLayerOffset(20);
    level.Play(6.0f);
    EXPECT_LT(walker->GetPosition().y, 300.0f);
    EXPECT_EQ(walker->GetLayer(), static_cast<int>(20.0f + walker->GetPosition().y));
}

TEST_F(WalkingNPCTest, APointOfAnotherLevelOrOutOfReachIsReported)
{
    CWalkingNPC* walker = AddWalker();
    SGamePoint stray;
    stray.id = 2;
    {
        ConsoleCapture console;
        walker->AddPoint(&stray, 1.0f, 0);
        walker->AddPoint(nullptr, 1.0f, 0);
        EXPECT_TRUE(console.HasErrors());
    }
    EXPECT_TRUE(walker->GetPatrol().GetPoints().empty());
    // A point that no road reaches: the walker still goes there, with one error line.
    level.world.AddPoints({TVZ::Vector(900, 900)});
    ConsoleCapture console;
    walker->AddPoint(level.Point(0), 0.0f, 0);
    walker->AddPoint(level.Point(6), 0.0f, 1);
    walker->Run();
    level.Play(1.0f);
    EXPECT_TRUE(console.HasErrors());
    const size_t lines = console.Lines().size();
    level.Play(1.0f);
    EXPECT_EQ(console.Lines().size(), lines);
}

TEST_F(WalkingNPCTest, ALevelLeftWhileItWalksLeavesNothingBehind)
{
    TVZ::tarvel::ui::CWidgetRegistry& registry = TVZ::tarvel::ui::CWidgetRegistry::GetInstance();
    const size_t before = registry.GetLiveCount();
    const size_t sceneParts = level.world.Scene().GetChildren().size();
    CWalkingNPC* walker = AddWalker();
    const std::weak_ptr<const void> alive = walker->GetLifeToken();
    walker->AddPoint(level.Point(0), 0.3f, 0);
    walker->AddPoint(level.Point(1), 0.3f, 1);
    walker->Run();
    level.Play(1.1f);
    ASSERT_EQ(walker->GetState(), CPerson::STATE_STANDING); // resting, its wait running
    // The layer goes with its scene while the walker rests and waits.
    ConsoleCapture console;
    level.world.Layer().RemoveAllChildren();
    GameWorld::Purge();
    level.Play(1.0f);
    GameWorld::Purge();
    // The walker, its looks and its wait went with the layer; nothing of it came back to life or
    // moved into the scene, and nothing ran on.
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(registry.GetLiveCount(), before);
    EXPECT_TRUE(level.world.Layer().GetChildren().empty());
    EXPECT_EQ(level.world.Scene().GetChildren().size(), sceneParts);
    EXPECT_FALSE(console.HasErrors());
}
