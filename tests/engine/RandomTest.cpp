/*
 * Pins the contract of engine::Random: integer ranges leave out their top, float ranges stay
 * within both ends, and equal seeds give equal sequences.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"

namespace {

TEST(Random, IntegerRangeNeverYieldsTheTop) {
    engine::Random rng(42);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int v = rng.range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    // 5000 draws over four values make a missing one a sign of a broken spread, and the fixed seed
    // gives the same outcome on each run.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
}

TEST(Random, EmptyIntegerRangeGivesItsBottom) {
    engine::Random rng(1);
    EXPECT_EQ(rng.range(5, 5), 5);
    EXPECT_EQ(rng.range(5, 2), 5);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    engine::Random rng(7);
    for (int i = 0; i < 5000; ++i) {
        const float v = rng.range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
    }
    EXPECT_EQ(rng.range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SameSeedSameSequence) {
    engine::Random a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int va = a.range(0, 1000);
        EXPECT_EQ(va, b.range(0, 1000));
        differs |= va != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
