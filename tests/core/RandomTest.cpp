/*
 * Checks that a seed fixes the whole random sequence, and that values stay within 0 to
 * TVZ::kRandMax.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <set>

TEST(Random, ClassicSequenceFromASeed)
{
    TVZ::SRand(1);
    const int expected[] = {16838, 5758, 10113, 17515, 31051};
    for (int value : expected)
        EXPECT_EQ(TVZ::Rand(), value);
}

TEST(Random, FifteenBitRangeAndReseeding)
{
    TVZ::SRand(12345);
    std::set<int> seen;
    int first[8];
    for (int i = 0; i < 20000; ++i)
    {
        int value = TVZ::Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, TVZ::kRandMax);
        if (i < 8)
            first[i] = value;
        seen.insert(value);
    }
    // The values spread over the range.
    EXPECT_GT(seen.size(), 12000u);
    // Reseeding after 20000 draws must rewind the generator, so the eight values recorded in first
    // come back in order.
    TVZ::SRand(12345);
    for (int value : first)
        EXPECT_EQ(TVZ::Rand(), value);
}
