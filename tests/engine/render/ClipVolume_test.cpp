#include "engine/render/ClipVolume.h"

#include <gtest/gtest.h>

#include "engine/render/RenderCamera.h"

namespace engine {
namespace {

// A camera at the origin looking along +z: 60° vertical, square, near 1, far 100.
RenderCamera SquareCamera() {
    RenderCamera c;
    c.fieldOfView = 60;
    c.nearClip = 1;
    c.farClip = 100;
    c.pixelWidth = c.pixelHeight = 100;
    return c;
}

TEST(ClipVolumeTest, PerspectiveFrustumKeepsSpheresThatTouchIt) {
    ClipVolume v(SquareCamera().viewProjection());
    const float edge = 10.0f * 0.57735f;  // the side planes' distance from the axis at z = 10
    struct Case {
        Vector3 centre;
        float radius;
        bool kept;
    } cases[] = {
        {{0, 0, 10}, 0.1f, true},
        {{0, 0, -5}, 1.0f, false},   // behind the camera
        {{0, 0, -5}, 6.0f, true},    // behind, but reaching past the near plane
        {{0, 0, 102}, 1.0f, false},  // beyond the far plane
        {{0, 0, 100.5f}, 1.0f, true},
        {{edge + 1.0f, 0, 10}, 0.5f, false},
        {{edge + 0.5f, 0, 10}, 1.0f, true},  // its side pokes in
        {{0, -edge - 1.0f, 10}, 0.5f, false},
        {{0, edge + 0.5f, 10}, 1.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(v.Overlaps(c.centre, c.radius), c.kept)
            << c.centre.x << ", " << c.centre.y << ", " << c.centre.z;
}

TEST(ClipVolumeTest, OrthographicBoxUnderARotatedView) {
    // A box 10 wide and high, 20 deep, seen by an eye at (0, 20, 0) looking straight down.
    Matrix4 vp = Matrix4::Orthographic(-5, 5, -5, 5, 0, 20) *
                 Matrix4::View({0, 20, 0}, Quaternion::LookRotation(Vector3::down(), Vector3::forward()));
    ClipVolume v(vp);
    EXPECT_TRUE(v.Overlaps({4, 0, -4}, 0.1f));
    EXPECT_TRUE(v.Overlaps({0, 19, 0}, 0.1f));
    EXPECT_FALSE(v.Overlaps({0, 21, 0}, 0.5f)) << "behind the eye";
    EXPECT_FALSE(v.Overlaps({0, -1, 0}, 0.5f)) << "past the far side";
    EXPECT_FALSE(v.Overlaps({6, 5, 0}, 0.5f));
    EXPECT_TRUE(v.Overlaps({5.4f, 5, 0}, 0.5f));
    EXPECT_FALSE(v.Overlaps({0, 5, -6}, 0.5f));
}

}  // namespace
}  // namespace engine
