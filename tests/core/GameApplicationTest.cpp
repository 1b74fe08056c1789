/*
 * Steps CGameApplication through TestApplication one turn at a time and checks how clock
 * milliseconds become frame time, draws and handler calls. A turn's time is clamped near 0.04 and
 * added up until a draw is due, which sets the accumulator back to 0. Keys, config and handlers
 * are set before the turn that should notice them. The last two tests skip the clock and pass key
 * and mouse events straight to the application.
 */
#include "TestApplication.h"

#include "platform/KeyMap.h"

#include <gtest/gtest.h>
#include <vector>

using namespace TVZ;

namespace
{
constexpr double MAX_STEP = 0.03999999910593033; // 0.04 in single precision
constexpr double MS = 0.0010000000474974513;     // one clock millisecond in seconds
} // namespace

TEST(FrameTiming, FrameTimeIsClampedAndSpedUpOnlyWithCheatsAndEquals)
{
    const struct
    {
        int64_t ms;
        bool cheats;
        bool equalsHeld;
        double frameTime;
    } cases[] = {
        {10, false, false, 10 * MS},
        {30, false, false, 30 * MS},
        {39, false, false, 39 * MS},
        {40, false, false, MAX_STEP}, // 40 clock ms are a hair above the single-precision 0.04
        {500, false, false, MAX_STEP},
        {500, false, true, MAX_STEP},
        {500, true, false, MAX_STEP},
        {500, true, true, MAX_STEP * 10},
        {10, true, true, 10 * MS * 10},
        {0, true, true, 0.0},
    };
    for (const auto& c : cases)
    {
        // A new application for each case limits m_RunningTime to a single turn, which is why it
        // can equal the frame time below.
        TestApplication test;
        test.App().m_Config.SetBool("cheats", c.cheats);
        test.App().m_InputState.m_Keys[VK_OEM_PLUS] = c.equalsHeld;
        test.Turn(c.ms);
        EXPECT_EQ(test.App().m_FrameTime, c.frameTime) << c.ms << " ms, cheats " << c.cheats << ", '=' " << c.equalsHeld;
        EXPECT_EQ(test.App().m_RunningTime, c.frameTime);
    }
}

TEST(FrameTiming, SpeedUpLeavesTheDrawAccumulatorUnscaled)
{
    TestApplication test;
    test.App().m_Config.SetBool("cheats", true);
    test.App().m_InputState.m_Keys[VK_OEM_PLUS] = true;
    // With the factor of 10 applied, 10 ms would count as 0.1 and pass the 16 ms needed for a
    // draw; the accumulator holds the plain 0.01 instead.
    test.Turn(10);
    EXPECT_EQ(test.App().m_DrawAccumulator, 10 * MS);
    EXPECT_EQ(test.App().m_DrawGate, 0.0f);
}

TEST(FrameTiming, DrawGateOpensOnce16MillisecondsAddedUp)
{
    // In the third case 15 ms is too short, 1 ms more makes 16 and draws, and the sum restarts at
    // 0. In the last one the turn of 0 adds nothing after the first draw, and 20 ms is enough on
    // its own.
    const struct
    {
        std::vector<int64_t> turns;
        std::vector<bool> drawn;
    } cases[] = {
        {{10, 10, 10, 10}, {false, true, false, true}},
        {{16, 16, 16}, {true, true, true}},
        {{15, 1, 15, 1}, {false, true, false, true}},
        {{5, 5, 5, 5, 5, 5, 5, 5}, {false, false, false, true, false, false, false, true}},
        {{500, 0, 20}, {true, false, true}}, // a clamped long frame counts 0.04
    };
    for (const auto& c : cases)
    {
        TestApplication test;
        int draws = 0;
        test.App().SetDrawHandler([&] { ++draws; });
        for (size_t i = 0; i < c.turns.size(); ++i)
        {
            const int before = draws;
            test.Turn(c.turns[i]);
            EXPECT_EQ(draws > before, c.drawn[i]) << "turn " << i << " of case starting " << c.turns[0];
            if (c.drawn[i])
            {
                EXPECT_EQ(test.App().m_DrawAccumulator, 0.0);
            }
        }
    }
}

// What the loop waits for: the clock time until an update would open the draw gate, counting
// the time passed since the last update.
TEST(FrameTiming, TimeToTheNextDrawCountsTheTimeSinceTheLastUpdate)
{
    TestApplication test;
    test.Turn(20); // drawn: the accumulator starts again
    EXPECT_NEAR(test.App().GetTimeToNextDraw(), 0.016, 1e-9);
    test.Turn(10);
    EXPECT_NEAR(test.App().GetTimeToNextDraw(), 0.006, 1e-6);
    // The clock moves without an update here, so 16 - 10 - 4 leaves 2 ms.
    test.Advance(4);
    EXPECT_NEAR(test.App().GetTimeToNextDraw(), 0.002, 1e-6);
    // 10 + 4 + 30 = 44 ms is past the 16 needed, and the wait then is 0, not negative.
    test.Advance(30);
    EXPECT_EQ(test.App().GetTimeToNextDraw(), 0.0);
    test.Turn(0); // the late update draws
    EXPECT_NEAR(test.App().GetTimeToNextDraw(), 0.016, 1e-9);
}

TEST(FrameTiming, SixtyOneDrawsInTheFirstSecondThenSixty)
{
    TestApplication test;
    int draws = 0;
    test.App().SetDrawHandler([&] { ++draws; });
    std::vector<int> perSecond;
    // 5200 turns of 1 ms leave 200 to spare over five seconds, and the bound ends the loop even if
    // no second is ever counted.
    for (int turn = 0; turn < 5200 && perSecond.size() < 5; ++turn)
    {
        const float before = test.App().m_SecondAccumulator;
        test.Turn(1);
        if (test.App().m_SecondAccumulator < before) // a second ended in this turn
        {
            // The count is stored after the turn, so a draw in the turn that ends a second belongs
            // to that second.
            perSecond.push_back(draws);
            draws = 0;
        }
    }
    ASSERT_EQ(perSecond.size(), 5u);
    EXPECT_EQ(perSecond[0], 61);
    for (size_t i = 1; i < perSecond.size(); ++i)
        EXPECT_EQ(perSecond[i], 60) << "second " << i;
}

TEST(FrameTiming, PostDrawFollowsEachDrawOnly)
{
    TestApplication test;
    std::vector<char> order;
    test.App().SetUpdateHandler([&] { order.push_back('u'); });
    test.App().SetDrawHandler([&] { order.push_back('d'); });
    test.App().SetPostDrawHandler([&] { order.push_back('p'); });
    // The first 10 ms only updates; the second turn reaches 20 and runs update, draw and post-draw
    // in that order.
    test.Turn(10);
    test.Turn(10);
    EXPECT_EQ(std::string(order.begin(), order.end()), "uudp");
}

TEST(DebugDrawLimit, F5ToF7)
{
    TestApplication test;
    std::vector<int> keys;
    test.App().SetKeyUpHandler([&](int key) { keys.push_back(key); });
    EXPECT_EQ(test.App().GetDebugDrawLimit(), -1);
    // F7 raises the limit by one, F6 lowers it but not below -1, and F5 sets it back to -1. The
    // 'A' step shows a key that leaves it alone.
    const struct
    {
        int key;
        int limit;
    } steps[] = {{VK_F6, -1}, {VK_F7, 0}, {VK_F7, 1}, {VK_F7, 2}, {VK_F6, 1}, {'A', 1}, {VK_F5, -1}, {VK_F6, -1}};
    for (const auto& step : steps)
    {
        test.App().OnKeyUp(step.key);
        EXPECT_EQ(test.App().GetDebugDrawLimit(), step.limit) << "after key " << step.key;
    }
    // every key reaches the key-up handler, F5 to F7 included
    ASSERT_EQ(keys.size(), std::size(steps));
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i], steps[i].key);
}

TEST(Application, InputOperationsCallTheirSlotsWhenSet)
{
    TestApplication test;
    CGameApplication& app = test.App();
    app.OnMouseDown(0); // empty slots: nothing happens
    app.OnMouseUp(2);
    app.OnMouseWheel(1);
    std::vector<std::pair<char, int>> calls;
    app.m_MouseDownHandler = [&](int b) { calls.emplace_back('d', b); };
    app.m_MouseUpHandler = [&](int b) { calls.emplace_back('u', b); };
    app.SetMouseWheelHandler([&](int n) { calls.emplace_back('w', n); });
    app.OnMouseDown(2);
    app.OnMouseUp(0);
    app.OnMouseWheel(-3);
    EXPECT_EQ(calls, (std::vector<std::pair<char, int>>{{'d', 2}, {'u', 0}, {'w', -3}}));
}
