/*
 * Fixes the conventions that code using rotations relies on: the sense of yaw and pitch, the order
 * in which Euler angles combine, the range they are read back in, and what LookRotation does with
 * awkward directions. The last test is stricter than the others: it works out normalized and
 * AngleAxis by the plain formulas and demands the same bits, not just close values.
 */
#include "engine/core/Quaternion.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

using engine::Quaternion;
using engine::Vector3;

TEST(Quaternion, EulerFollowsYawPitchRollAndLeftHandedAxes) {
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3(1, 0, 0));
    Vector3 nose = Quaternion::Euler(30, 0, 0) * Vector3::forward();
    EXPECT_LT(nose.y, 0.0f);  // positive pitch turns the nose down
    // A product applies its right-hand factor first, so this rolls by 10, then pitches by 20, then
    // yaws by 40. Euler takes the same angles as pitch, yaw, roll; changing the order of the
    // factors gives another rotation.
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) *
                          Quaternion::AngleAxis(20, Vector3::right()) *
                          Quaternion::AngleAxis(10, Vector3::forward());
    EXPECT_EQ(Quaternion::Euler(20, 40, 10), composed);
}

TEST(Quaternion, EulerReadBackMapsIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Negative angles come back with 360 added, so -10 reads as 350. The pitches stay well away
    // from 90 degrees, where yaw and roll turn about the same axis and can't be told apart.
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},   {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},   {{45, 180, 0}, {45, 180, 0}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_NEAR(e.x, c.out.x, 1e-3) << c.in.x;
        EXPECT_NEAR(e.y, c.out.y, 1e-3) << c.in.y;
        EXPECT_NEAR(e.z, c.out.z, 1e-3) << c.in.z;
        // A yaw of -0.0005 would pass the nearness check against 0, so the half-open range is
        // checked by itself.
        EXPECT_GE(e.y, 0.0f);
        EXPECT_LT(e.y, 360.0f);
    }
}

TEST(Quaternion, LookRotationHandlesZeroAndParallelUp) {
    // A zero vector has no direction to look in, so the answer is no rotation.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3(1, 0, 0)) * Vector3::forward(), Vector3(1, 0, 0));
    // Looking straight up with the default up vector: still takes forward to the direction.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    // The direction is level, so a result without roll must leave the up vector where it was.
    Quaternion q = Quaternion::LookRotation(Vector3(1, 0, 1));
    EXPECT_EQ(q * Vector3::up(), Vector3::up());
}

namespace {

// Comparing with == would treat 0.0 and -0.0 as equal; comparing the bits tells them apart.
bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

}  // namespace

// Replays depend on every bit of the maths: the quick answers for unit inputs and turns of no angle
// must be exactly what the full sums give, signed zeros included.
TEST(Quaternion, QuickAnswersGiveTheBitsOfTheFullSums) {
    // These cover lengths of one with signed zeros, (3, 4, 0) with length 5, and 1e-6, which is
    // under the 1e-5 threshold and must give the zero vector.
    const engine::Vector3 vectors[] = {{1, 0, 0},         {0, -1, 0}, {-0.0f, 0, 1}, {0.6f, 0.8f, 0},
                                       {0, -0.6f, -0.8f}, {3, 4, 0},  {1e-6f, 0, 0}};
    for (engine::Vector3 v : vectors) {
        // Float sums depend on their order, so adding x, y and z in another order could change the
        // last bit of the expected value.
        const float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        const engine::Vector3 full =
            m > 1e-5f ? engine::Vector3{v.x / m, v.y / m, v.z / m} : engine::Vector3{};
        const engine::Vector3 got = v.normalized();
        EXPECT_TRUE(SameBits(got.x, full.x) && SameBits(got.y, full.y) && SameBits(got.z, full.z))
            << v.x << "," << v.y << "," << v.z;
    }
    // Each of these has a length above zero, because the reference below divides by m without a
    // threshold.
    const engine::Quaternion rotations[] = {
        {0, 0, 0, 1}, {-0.0f, 0, 0, 1}, {0.6f, 0, 0, 0.8f}, {0.5f, -0.5f, 0.5f, 0.5f}, {1, 1, 0, 0}};
    for (engine::Quaternion q : rotations) {
        const float m = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        const engine::Quaternion got = q.normalized();
        EXPECT_TRUE(SameBits(got.x, q.x / m) && SameBits(got.y, q.y / m) && SameBits(got.z, q.z / m) &&
                    SameBits(got.w, q.w / m));
    }
    // The sign of zero survives the formula: sin(-0) is -0, and the axis (-1, 0, 0) turned by +0
    // has -1 * 0 = -0 as its x. A shortcut returning plain zeros would fail here.
    for (float degrees : {0.0f, -0.0f}) {
        for (engine::Vector3 axis :
             {engine::Vector3{0, 1, 0}, engine::Vector3{-1, 0, 0}, engine::Vector3{0, 0, -2}}) {
            const engine::Vector3 n = axis.normalized();
            const float half = degrees * engine::Mathf::Deg2Rad * 0.5f, s = std::sin(half);
            const engine::Quaternion got = engine::Quaternion::AngleAxis(degrees, axis);
            EXPECT_TRUE(SameBits(got.x, n.x * s) && SameBits(got.y, n.y * s) && SameBits(got.z, n.z * s) &&
                        SameBits(got.w, std::cos(half)));
        }
    }
}
