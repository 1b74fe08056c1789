#include "core/SinTable.h"
#include "helpers/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace TVZ::tarvel::helpers;

namespace
{
struct SEnds
{
    float b, c, d;
};
} // namespace

TEST(Easing, EveryFunctionStartsAtBAndEndsAtBPlusC)
{
    const SEnds cases[] = {{10.0f, 100.0f, 2.0f}, {-5.0f, -40.0f, 0.5f}, {255.0f, -255.0f, 0.25f}, {0.0f, 1.0f, 1.0f}};
    for (int id = 0; id <= 20; ++id)
    {
        if (id == EasingType_None)
            continue;
        EasingFunction f = GetEasingFunction(id);
        ASSERT_NE(f, nullptr) << "id " << id;
        for (const SEnds& e : cases)
        {
            SCOPED_TRACE(testing::Message() << "id " << id << " b " << e.b << " c " << e.c << " d " << e.d);
            EXPECT_FLOAT_EQ(f(0.0f, e.b, e.c, e.d), e.b);
            const float end = f(e.d, e.b, e.c, e.d);
            if (id >= EasingType_SineIn)
                EXPECT_NEAR(end, e.b + e.c, 1e-4f * (1.0f + std::fabs(e.c)));
            else
                EXPECT_FLOAT_EQ(end, e.b + e.c);
        }
    }
}

TEST(Easing, IdsThatSelectNothing)
{
    EXPECT_EQ(GetEasingFunction(12), nullptr);
    EXPECT_EQ(GetEasingFunction(21), nullptr);
    EXPECT_EQ(GetEasingFunction(1000), nullptr);
    EXPECT_EQ(GetEasingFunction(-1), nullptr);
    EXPECT_EQ(GetEasingFunction(0), &EaseLinear);
    EXPECT_EQ(GetEasingFunction(19), &EaseSineOutIn);
    EXPECT_EQ(GetEasingFunction(20), &EaseSineInOut);
}

TEST(Easing, Midpoints)
{
    // b = 20, c = 80, d = 2: the values at t = 1.
    struct SCase
    {
        int id;
        float expected;
    } cases[] = {
        {EasingType_Linear, 60.0f},     {EasingType_QuadIn, 40.0f},     {EasingType_QuadOut, 80.0f},
        {EasingType_QuadInOut, 60.0f},  {EasingType_QuadOutIn, 60.0f},  {EasingType_CubicIn, 30.0f},
        {EasingType_CubicOut, 90.0f},   {EasingType_CubicInOut, 60.0f}, {EasingType_CubicOutIn, 60.0f},
        {EasingType_CircInOut, 60.0f},  {EasingType_CircOutIn, 60.0f},  {EasingType_SineInOut, 60.0f},
        {EasingType_SineOutIn, 60.0f},
    };
    for (const SCase& c : cases)
        EXPECT_NEAR(GetEasingFunction(c.id)(1.0f, 20.0f, 80.0f, 2.0f), c.expected, 1e-4f) << "id " << c.id;
}

TEST(Easing, OutInHalvesMeetInTheMiddle)
{
    // Just before and at the middle both halves give b + c/2.
    const float before = std::nextafter(0.5f, 0.0f);
    EXPECT_NEAR(EaseQuadOutIn(before, 0.0f, 100.0f, 1.0f), 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(EaseQuadOutIn(0.5f, 0.0f, 100.0f, 1.0f), 50.0f);
    EXPECT_FLOAT_EQ(EaseQuadInOut(0.5f, 0.0f, 100.0f, 1.0f), 50.0f);
    // The out half rises fast, the in half slowly.
    EXPECT_GT(EaseQuadOutIn(0.25f, 0.0f, 100.0f, 1.0f), 25.0f);
    EXPECT_LT(EaseQuadOutIn(0.75f, 0.0f, 100.0f, 1.0f), 75.0f);
}

TEST(Easing, SineInReadsTheTableCosine)
{
    const float value = EaseSineIn(0.5f, 0.0f, 100.0f, 1.0f);
    EXPECT_FLOAT_EQ(value, 100.0f - 100.0f * TVZ::TableCos(0.7853982f));
    EXPECT_NEAR(value, 29.29f, 0.01f);
    // A quarter turn reads entry 1024 of the table.
    EXPECT_FLOAT_EQ(EaseSineOut(1.0f, 0.0f, 1.0f, 1.0f), TVZ::g_SinTable[1024]);
    EXPECT_FLOAT_EQ(EaseSineOut(1.0f, 0.0f, 1.0f, 1.0f), 1.0f);
}

TEST(Easing, SineFunctionsAreQuantisedToTheTable)
{
    // Two times whose angles fall into the same 1/4096 of a turn give the same value; a library
    // sine would tell them apart.
    const float d = 1.0f;
    const float t1 = 0.3000f;
    const float t2 = 0.3002f;
    ASSERT_EQ(TVZ::SinTableIndex(t1 * 1.5707964f), TVZ::SinTableIndex(t2 * 1.5707964f));
    EXPECT_EQ(EaseSineOut(t1, 0.0f, 1000.0f, d), EaseSineOut(t2, 0.0f, 1000.0f, d));
    EXPECT_NE(std::sin(t1 * 1.5707964) * 1000.0, std::sin(t2 * 1.5707964) * 1000.0);
}

TEST(Easing, ElasticWithoutChangeStaysAtB)
{
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f})
    {
        EXPECT_EQ(EaseElasticIn(t, 7.0f, 0.0f, 1.0f), 7.0f) << t;
        EXPECT_EQ(EaseElasticOut(t, 7.0f, 0.0f, 1.0f), 7.0f) << t;
    }
}

TEST(Easing, ElasticOvershootsAndSettles)
{
    // Elastic out passes its target early and comes back; elastic in dips below its start.
    float highest = 0.0f;
    float lowest = 0.0f;
    for (int i = 1; i < 64; ++i)
    {
        const float t = static_cast<float>(i) / 64.0f;
        highest = std::max(highest, EaseElasticOut(t, 0.0f, 100.0f, 1.0f));
        lowest = std::min(lowest, EaseElasticIn(t, 0.0f, 100.0f, 1.0f));
    }
    EXPECT_GT(highest, 100.0f);
    EXPECT_LT(lowest, 0.0f);
    EXPECT_NEAR(EaseElasticOut(0.95f, 0.0f, 100.0f, 1.0f), 100.0f, 1.0f);
    // In-out with a small change uses the amplitude 1.5 and still ends exactly.
    EXPECT_EQ(EaseElasticInOut(2.0f, 3.0f, 1.0f, 2.0f), 4.0f);
    EXPECT_TRUE(std::isfinite(EaseElasticInOut(0.7f, 3.0f, 1.0f, 2.0f)));
}
