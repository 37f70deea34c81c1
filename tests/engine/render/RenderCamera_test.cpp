/*
 * Checks the camera's projection arithmetic with no GPU. World points go to screen pixels and
 * back, become rays, and pass through the view-projection matrix, and the routes must agree within
 * small tolerances. Most tests share one moved and turned camera, so a mistake in the order of
 * rotation and translation shows up.
 */
#include "engine/render/RenderCamera.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

RenderCamera TiltedCamera() {
    RenderCamera c;
    c.position = {2, 10, -8};
    c.rotation = Quaternion::Euler(35, 20, 0);
    c.fieldOfView = 50;
    c.pixelWidth = 540;
    c.pixelHeight = 1170;
    return c;
}

void ExpectNear(Vector3 a, Vector3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(RenderCameraTest, ScreenPointsHaveOriginBottomLeftAndDepthAlongForward) {
    RenderCamera c;  // at the origin looking along +z
    c.pixelWidth = 540;
    c.pixelHeight = 1170;
    // The middle of 540 x 1170 is (270, 585); z keeps the distance along the view axis, which
    // ScreenToWorldPoint needs to find the point again.
    ExpectNear(c.WorldToScreenPoint({0, 0, 10}), {270, 585, 10}, 1e-3f);
    Vector3 right = c.WorldToScreenPoint({1, 0, 10});
    Vector3 up = c.WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 270.0f);
    EXPECT_GT(up.y, 585.0f);
    // The top edge of the view at depth d is d · tan(fov / 2) above the axis.
    float top = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    // The 30 degrees above are half of the default field of view, so this line depends on that
    // default being 60.
    EXPECT_NEAR(c.WorldToScreenPoint({0, top, 10}).y, 1170.0f, 1e-2f);
}

TEST(RenderCameraTest, ScreenToWorldUndoesWorldToScreen) {
    RenderCamera c = TiltedCamera();
    const Vector3 points[] = {{0, 0, 0}, {5, 1, 10}, {-3, 0.5f, 20}, {2, 10, 0}};
    for (Vector3 p : points) ExpectNear(c.ScreenToWorldPoint(c.WorldToScreenPoint(p)), p, 1e-3f);
}

TEST(RenderCameraTest, RayThroughAPixelHitsWhatProjectsThere) {
    RenderCamera c = TiltedCamera();
    Vector3 target{3, 0, 6};
    Vector3 s = c.WorldToScreenPoint(target);
    CameraRay ray = c.ScreenPointToRay({s.x, s.y});
    EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
    // The ray starts on the near plane and passes through the target.
    EXPECT_NEAR(Vector3::Dot(ray.origin - c.position, c.forward()), c.nearClip, 1e-4f);
    Vector3 toTarget = target - ray.origin;
    // The direction has unit length, so the distance to the target is also the ray parameter that
    // reaches it.
    ExpectNear(ray.GetPoint(toTarget.magnitude()), target, 1e-3f);
}

TEST(RenderCameraTest, GpuMatricesAgreeWithTheHeadlessProjection) {
    RenderCamera c = TiltedCamera();
    Matrix4 vp = c.viewProjection();
    const Vector3 points[] = {{0, 0, 0}, {5, 1, 10}, {-3, 0.5f, 20}};
    for (Vector3 p : points) {
        Vector3 ndc = vp.MultiplyPoint(p);
        Vector3 viewport = c.WorldToViewportPoint(p);
        // Clip space runs from -1 to 1 and the viewport from 0 to 1, hence the halving and shift.
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-4f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
    Matrix4 id = vp * vp.Inverse();
    // In a 4x4 matrix of 16 floats the diagonal sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-4f);
}

TEST(RenderCameraTest, TrsPlacesScaledRotatedPoints) {
    Matrix4 m = Matrix4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 1, 1});
    // Euler(0, 90, 0) turns +z into +x; the scale applies before the turn.
    ExpectNear(m.MultiplyPoint({0, 0, 1}), {2, 2, 3}, 1e-5f);
    // Scaled to (2, 0, 0), turned to (0, 0, -2), then moved by (1, 2, 3) to (1, 2, 1).
    ExpectNear(m.MultiplyPoint({1, 0, 0}), {1, 2, 1}, 1e-5f);
    // The view undoes the pose: minus the position leaves (1, 0, 0), and turning back gives (0, 0,
    // 1), one unit ahead.
    ExpectNear(Matrix4::View({1, 2, 3}, Quaternion::Euler(0, 90, 0)).MultiplyPoint({2, 2, 3}), {0, 0, 1},
               1e-5f);
}

}  // namespace
}  // namespace engine
