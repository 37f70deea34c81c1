#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using engine::Random;

// Pinned draws: a replay recorded on one machine must play the same on another, so a change
// to the generator or to the float/int conversion has to show up here.
TEST(Random, SeedGivesPinnedSequence) {
    Random r(12345);
    EXPECT_EQ(r.NextUInt64(), 13720838825685603483ull);
    EXPECT_EQ(r.NextUInt64(), 2398916695208396998ull);
    EXPECT_EQ(r.NextUInt64(), 17770384849984869256ull);
    const float a = r.value();
    const float b = r.Range(-2.0f, 5.0f);
    const int c = r.RangeInclusive(1, 6);
    const int d = r.RangeInclusive(-1000, 1000);
    EXPECT_EQ(a, 0.0483400859f);
    EXPECT_EQ(b, 1.88628006f);
    EXPECT_EQ(c, 5);
    EXPECT_EQ(d, -573);
}

TEST(Random, SetSeedRestartsAndInstancesAreIndependent) {
    Random a(7), b(7), other(8);
    std::vector<std::uint64_t> first;
    first.reserve(5);
    for (int i = 0; i < 5; ++i) first.push_back(a.NextUInt64());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(b.NextUInt64(), first[i]);
    EXPECT_NE(other.NextUInt64(), first[0]);
    a.SetSeed(7);
    EXPECT_EQ(a.seed(), 7u);
    EXPECT_EQ(a.NextUInt64(), first[0]);
    // The game's generator is one: a seed set through one call is what every later call draws from.
    Random::global().SetSeed(7);
    EXPECT_EQ(Random::global().NextUInt64(), first[0]);
    EXPECT_EQ(Random::global().NextUInt64(), first[1]);
}

TEST(Random, WholeNumbersHitBothEndsEvenly) {
    Random r(1);
    int counts[6] = {};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        const int v = r.RangeInclusive(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        ++counts[v - 1];
    }
    for (int c : counts) EXPECT_NEAR(c, draws / 6, draws / 60);  // within 10% of fair
    // Reversed, single-value and full-width ranges.
    for (int i = 0; i < 100; ++i) {
        const int v = r.RangeInclusive(3, -2);
        EXPECT_TRUE(v >= -2 && v <= 3) << v;
        EXPECT_EQ(r.RangeInclusive(4, 4), 4);
    }
    bool negative = false, positive = false;
    for (int i = 0; i < 100; ++i) {
        const int v = r.RangeInclusive(INT_MIN, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatsStayInsideClosedRange) {
    Random r(99);
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 200000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        const float w = r.Range(0.1f, 0.3f);
        ASSERT_GE(w, 0.1f);
        ASSERT_LE(w, 0.3f);
        const float x = r.Range(5.0f, -5.0f);
        ASSERT_GE(x, -5.0f);
        ASSERT_LE(x, 5.0f);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.0f - 1e-4f);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, CircleAndSpherePoints) {
    Random r(3);
    engine::Vector2 sum2;
    engine::Vector3 sum3;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        const engine::Vector2 c = r.insideUnitCircle();
        ASSERT_LE(c.sqrMagnitude(), 1.0f);
        const engine::Vector3 s = r.insideUnitSphere();
        ASSERT_LE(s.sqrMagnitude(), 1.0f);
        const engine::Vector3 d = r.onUnitSphere();
        ASSERT_NEAR(d.magnitude(), 1.0f, 1e-5f);
        sum2 += c;
        sum3 += d;
    }
    // No side is favoured: the means sit near the centre.
    EXPECT_LT((sum2 / n).magnitude(), 0.02f);
    EXPECT_LT((sum3 / n).magnitude(), 0.03f);
}
