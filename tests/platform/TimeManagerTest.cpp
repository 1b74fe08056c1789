/*
 * Checks CTimeManager, mostly on a clock moved by hand: GetDeltaTime gives the seconds since its
 * previous call, or since Init, and starts the next step, while GetElapsedTime only reads the
 * milliseconds.
 */
#include "platform/TimeManager.h"

#include <gtest/gtest.h>

using namespace TVZ;

namespace
{
struct SFakeClock
{
    int64_t now = 0;
    CTimeManager::Clock Get()
    {
        // The clock reads this object through a pointer, so a change of now is seen at once and
        // the object has to outlive the manager.
        return [this] { return now; };
    }
};
} // namespace

TEST(TimeManager, DeltaIsTheElapsedMillisecondsTimesTheSinglePrecisionThousandth)
{
    SFakeClock clock;
    clock.now = 5000;
    CTimeManager time(clock.Get());
    time.Init();
    clock.now = 5016;
    EXPECT_DOUBLE_EQ(time.GetElapsedTime(), 16.0);
    EXPECT_DOUBLE_EQ(time.GetElapsedTime(), 16.0); // reading the elapsed time moves nothing
    EXPECT_EQ(time.GetDeltaTime(), 16.0 * 0.0010000000474974513);
    EXPECT_EQ(time.GetDeltaTime(), 0.0);
    clock.now = 5500;
    // 5500 - 5016 = 484 ms: the step is counted from the last GetDeltaTime, not from Init.
    EXPECT_EQ(time.GetDeltaTime(), 484.0 * 0.0010000000474974513);
    EXPECT_DOUBLE_EQ(time.GetCurrentTime(), 5500.0);
}

TEST(TimeManager, SixtyFourBitMillisecondsDoNotWrap)
{
    // Past 2^32 ms (49.7 days) a 32-bit count would wrap and give a huge negative step.
    SFakeClock clock;
    clock.now = 0xFFFFFFF0LL;
    CTimeManager time(clock.Get());
    time.Init();
    // From 16 ms below 2^32 to 16 ms above it, 32 ms in all.
    clock.now = 0x100000010LL;
    EXPECT_EQ(time.GetDeltaTime(), 32.0 * 0.0010000000474974513);
}

TEST(TimeManager, MonotonicClockNeverStepsBack)
{
    CTimeManager time;
    time.Init();
    const double a = time.GetCurrentTime();
    const double b = time.GetCurrentTime();
    EXPECT_GE(b, a);
    EXPECT_GE(time.GetDeltaTime(), 0.0);
}

// The loop waits between frames only on a clock that waiting moves.
TEST(TimeManager, OnlyTheSystemClockOrOneSaidToBeIsRealTime)
{
    SFakeClock clock;
    EXPECT_TRUE(CTimeManager().IsRealTime());
    EXPECT_TRUE(CTimeManager(CTimeManager::MonotonicMilliseconds).IsRealTime());
    EXPECT_FALSE(CTimeManager(clock.Get()).IsRealTime());
    EXPECT_TRUE(CTimeManager(clock.Get(), true).IsRealTime());
    EXPECT_FALSE(CTimeManager(CTimeManager::MonotonicMilliseconds, false).IsRealTime());
}
