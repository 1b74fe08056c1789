// Mummies: the look, the loop over the sorted points without a stop, the waits that do not count,
// the pause, and the road spot that follows the mummy and takes the player's click.
#include "CharactersWorld.h"
#include "ConsoleCapture.h"

#include <gtest/gtest.h>

#include <vector>

using persons_test::CharactersWorld;
using TVZ::tarvel::ui::CBaseWidget;

namespace
{
// Drives a mummy through the level in small frames; a target is read between frames, so a test
// sees the order of the loop and not just where the mummy ends up.
class MummyTest : public ::testing::Test
{
protected:
    // Plays for a time and notes every new target point the mummy sets out for.
    std::vector<int> Targets(CMummy& mummy, float seconds)
    {
        std::vector<int> targets;
        for (float t = 0.0f; t < seconds; t += 0.02f)
        {
            // The target is read before the frame is played, so the one set by Run comes first in
            // the list. The same target in a row counts once.
            if (targets.empty() || targets.back() != mummy.GetTargetPoint())
                targets.push_back(mummy.GetTargetPoint());
            level.Play(0.02f);
        }
        return targets;
    }

    // Built anew with the fixture for each test. Points lie 100 apart along x, so point 3 is at x
    // = 300.
    CharactersWorld level;
};
} // namespace

TEST_F(MummyTest, TheLookHoldsItsSetsAndNoShadow)
{
    // Has to exist before the mummy is added, or errors printed while its look is loaded would be
    // missed.
    ConsoleCapture console;
    CMummy* mummy = level.AddMummy(0);
    EXPECT_FALSE(console.HasErrors());
    for (int base : {CMummy::SET_WALK, CMummy::SET_FIGHT})
    {
        for (int direction = 0; direction < 8; ++direction)
            ASSERT_NE(mummy->GetAnimation(base, direction), nullptr) << base + direction;
    }
    // Direction 3 is down and to the right. The animation is already chosen before Run, but stays
    // hidden.
    EXPECT_EQ(mummy->GetCurrentAnimation(), mummy->GetAnimation(CMummy::SET_WALK, 3));
    EXPECT_FALSE(mummy->GetCurrentAnimation()->IsVisible());
    EXPECT_EQ(mummy->GetShadow(), nullptr);
    EXPECT_EQ(mummy->GetSpeed(), 70.0f);
    EXPECT_FALSE(mummy->HasSpeedModifiers());
    EXPECT_EQ(mummy->GetPersonType(), CPerson::PERSON_WALKER);
}

TEST_F(MummyTest, ItWalksRoundItsSortedLoopWithoutWaiting)
{
    CMummy* mummy = level.AddMummy(0);
    mummy->SetSpeed(100.0f);
    // Keys 2, 0, 1: the loop is 1, 3, 5, 1, ... whatever the waits say.
    mummy->AddPoint(level.Point(5), 3.0f, 2);
    mummy->AddPoint(level.Point(1), 3.0f, 0);
    mummy->AddPoint(level.Point(3), 3.0f, 1);
    mummy->Run();
    // No frame has been played yet: Run itself moves the mummy from point 0 to the first point of
    // the sorted loop.
    EXPECT_FLOAT_EQ(mummy->GetPosition().x, 100.0f);
    EXPECT_EQ(mummy->GetPathObject()->GetPoint(), level.Point(1));
    // 1 -> 3 and 3 -> 5 take 2 s each, 5 -> 1 takes 4 s.
    EXPECT_EQ(Targets(*mummy, 10.5f), (std::vector<int>{3, 5, 1, 3, 5}));
}

TEST_F(MummyTest, ItTurnsAtItsPointsInTheFrameItArrives)
{
    CMummy* mummy = level.AddMummy(0);
    mummy->SetSpeed(100.0f);
    mummy->AddPoint(level.Point(0), 5.0f, 0);
    mummy->AddPoint(level.Point(1), 5.0f, 1);
    mummy->Run();
    float walking = 0.0f;
    for (int i = 0; i < 250; ++i)
    {
        level.Play(0.02f);
        // With legs of 1 s a turn falls about once a second. A single standing frame would cost
        // 0.02 s, twenty times the tolerance below.
        if (mummy->GetState() == CPerson::STATE_WALKING)
            walking += 0.02f;
    }
    // Back and forth for 5 s, never standing.
    EXPECT_NEAR(walking, 5.0f, 0.001f);
}

TEST_F(MummyTest, FewerThanTwoPointsNeverMove)
{
    CMummy* mummy = level.AddMummy(2);
    // Run is tried with no point and then with one. The second try must not even place the mummy
    // on point 4, so x stays at 200.
    mummy->Run();
    mummy->AddPoint(level.Point(4), 0.0f, 0);
    mummy->Run();
    level.Play(1.0f);
    EXPECT_FALSE(mummy->IsActive());
    EXPECT_FLOAT_EQ(mummy->GetPosition().x, 200.0f);
}

TEST_F(MummyTest, WhileTheGameIsPausedItStandsStill)
{
    CMummy* mummy = level.AddMummy(0);
    mummy->AddPoint(level.Point(0), 0.0f, 0);
    mummy->AddPoint(level.Point(2), 0.0f, 1);
    mummy->Run();
    // 0.5 s at 70 a second is 35 of the 200 units, so the pause catches it in mid-segment and it
    // must go on towards larger x afterwards.
    level.Play(0.5f);
    level.world.Scene().SetPaused(true);
    const TVZ::Vector at = mummy->GetPosition();
    level.Play(1.0f);
    EXPECT_EQ(mummy->GetPosition(), at);
    level.world.Scene().SetPaused(false);
    level.Play(0.1f);
    EXPECT_GT(mummy->GetPosition().x, at.x);
}

TEST_F(MummyTest, ItsRoadSpotFollowsAndTakesTheClick)
{
    CMummy* mummy = level.AddMummy(0);
    CMummyPathObject* spot = mummy->GetPathObject();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->GetParent(), &level.world.Layer());
    EXPECT_EQ(spot->GetPerson(), mummy);
    EXPECT_EQ(spot->GetResourceId(), "mummy");
    EXPECT_TRUE(spot->GetCatchTouch());
    EXPECT_FALSE(spot->IsDisabled());
    EXPECT_EQ(spot->GetLayer(), 0);
    // This becomes point 6, straight below point 0, so that the walk changes y and with it the
    // layer.
    level.world.AddPoints({TVZ::Vector(0, 300)});
    level.world.Join({{0, 6}});
    mummy->AddPoint(level.Point(0), 0.0f, 0);
    mummy->AddPoint(level.Point(6), 0.0f, 1);
    mummy->Run();
    level.Play(1.0f);
    EXPECT_EQ(spot->GetPosition(), mummy->GetPosition());
    EXPECT_LT(std::abs(mummy->GetLayer() - static_cast<int>(mummy->GetPosition().y)), 8);
    EXPECT_EQ(spot->GetLayer(), mummy->GetLayer() - 5);
    // The spot keeps the point last reached, not the target: after 1 s the mummy is some 70 units
    // down the 300 and point 0 still holds. It arrives after about 4.3 s.
    EXPECT_EQ(spot->GetPoint(), level.Point(0));
    level.Play(4.0f);
    EXPECT_EQ(spot->GetPoint(), level.Point(6));
    // A click on the spot orders the companion to fight the mummy.
    level.AddCompanion();
    EXPECT_TRUE(spot->OnClick());
    ASSERT_NE(spot->GetQueuedAction(), nullptr);
    EXPECT_EQ(spot->GetQueuedAction()->kind, E_ACTION_COMPANION_FIGHT_MUMMY);
}

TEST_F(MummyTest, ItsSpotGoesWithIt)
{
    CMummy* mummy = level.AddMummy(0);
    CMummyPathObject* spot = mummy->GetPathObject();
    // The token tells whether the spot still lives without touching the pointer, which may dangle
    // after the purge. The spot is a child of the layer, so it does not go merely as a child of
    // the mummy.
    const std::weak_ptr<const void> alive = spot->GetLifeToken();
    mummy->Destroy();
    GameWorld::Purge();
    GameWorld::Purge();
    EXPECT_TRUE(alive.expired());
}
