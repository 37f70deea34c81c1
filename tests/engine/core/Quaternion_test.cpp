#include "engine/core/Quaternion.h"

#include <gtest/gtest.h>

using engine::Quaternion;
using engine::Vector3;

TEST(Quaternion, EulerFollowsYawPitchRollAndLeftHandedAxes) {
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3(1, 0, 0));
    Vector3 nose = Quaternion::Euler(30, 0, 0) * Vector3::forward();
    EXPECT_LT(nose.y, 0.0f);  // positive pitch turns the nose down
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) *
                          Quaternion::AngleAxis(20, Vector3::right()) *
                          Quaternion::AngleAxis(10, Vector3::forward());
    EXPECT_EQ(Quaternion::Euler(20, 40, 10), composed);
}

TEST(Quaternion, EulerReadBackMapsIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    const Case cases[] = {
        {{10, 20, 30}, {10, 20, 30}}, {{-10, 0, 0}, {350, 0, 0}},   {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},   {{45, 180, 0}, {45, 180, 0}},
    };
    for (const auto& c : cases) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_NEAR(e.x, c.out.x, 1e-3) << c.in.x;
        EXPECT_NEAR(e.y, c.out.y, 1e-3) << c.in.y;
        EXPECT_NEAR(e.z, c.out.z, 1e-3) << c.in.z;
        EXPECT_GE(e.y, 0.0f);
        EXPECT_LT(e.y, 360.0f);
    }
}

TEST(Quaternion, LookRotationHandlesZeroAndParallelUp) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3(1, 0, 0)) * Vector3::forward(), Vector3(1, 0, 0));
    // Looking straight up with the default up vector: still takes forward to the direction.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
    Quaternion q = Quaternion::LookRotation(Vector3(1, 0, 1));
    EXPECT_EQ(q * Vector3::up(), Vector3::up());
}
