#include "engine/render/ShadowFit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Clip {
    float x, y, z, w;
};

Clip Project(const Matrix4& m, Vector3 p) {
    const float* a = m.m;  // column-major
    return {a[0] * p.x + a[4] * p.y + a[8] * p.z + a[12], a[1] * p.x + a[5] * p.y + a[9] * p.z + a[13],
            a[2] * p.x + a[6] * p.y + a[10] * p.z + a[14], a[3] * p.x + a[7] * p.y + a[11] * p.z + a[15]};
}

// The game's view while driving and its sun.
RenderCamera DrivingCamera() {
    RenderCamera cam;
    cam.position = {0, 9, -12.5f};
    cam.rotation = Quaternion::Euler(26, 0, 0);
    cam.fieldOfView = 60;
    cam.farClip = 400;
    cam.pixelWidth = 540;
    cam.pixelHeight = 1170;
    return cam;
}

DirectionalLight Sun() {
    DirectionalLight light;
    light.direction = Quaternion::Euler(52, -28, 0) * Vector3::forward();
    return light;
}

TEST(ShadowFitTest, CoversEveryVisibleReceiverAndSpendsNoTexelsOnTheSky) {
    struct Case {
        const char* name;
        Vector3 position;
        Vector3 euler;
    };
    const Case cases[] = {
        {"driving", {0, 9, -12.5f}, {26, 0, 0}},
        {"aiming low", {0, 4.5f, -7}, {12, 0, 0}},
        {"at the station, turned", {7.5f, 3.2f, 9}, {12, 220, 0}},
        {"looking down", {0, 30, 0}, {80, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderCamera cam = DrivingCamera();
        cam.position = c.position;
        cam.rotation = Quaternion::Euler(c.euler);
        DirectionalLight light = Sun();
        ShadowFit fit(cam, light, 1024);
        // Every point the camera sees on the ground, on a roof or a tree top within the shadow
        // distance lands inside the map, in front of its far plane.
        int seen = 0;
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 40; ++j) {
                CameraRay ray = cam.ScreenPointToRay(
                    {float(cam.pixelWidth) * float(i) / 20.0f, float(cam.pixelHeight) * float(j) / 40.0f});
                for (float y : {0.0f, 3.0f, 6.5f}) {
                    if (std::fabs(ray.direction.y) < 1e-4f) continue;
                    float t = (y - ray.origin.y) / ray.direction.y;
                    if (t <= 0) continue;
                    Vector3 p = ray.GetPoint(t);
                    float depth = Vector3::Dot(p - cam.position, cam.forward());
                    if (depth < cam.nearClip || depth > light.shadowDistance) continue;
                    Clip q = Project(fit.viewProjection(), p);
                    EXPECT_LE(std::fabs(q.x / q.w), 1.0f) << p.x << " " << p.y << " " << p.z;
                    EXPECT_LE(std::fabs(q.y / q.w), 1.0f) << p.x << " " << p.y << " " << p.z;
                    EXPECT_LT(q.z / q.w, 1.0f);
                    ++seen;
                }
            }
        EXPECT_GT(seen, 50);
    }
    // Fitting the whole frustum up to the shadow distance spends most of the map on the sky
    // above the lane (the far corners of the driving view are high in the air).
    ShadowFit driving(DrivingCamera(), Sun(), 1024);
    DirectionalLight everywhere = Sun();
    everywhere.shadowReceiverMinY = -1e4f;
    everywhere.shadowReceiverMaxY = 1e4f;
    ShadowFit whole(DrivingCamera(), everywhere, 1024);
    // Here 48 × 56 units against 50 × 74.
    EXPECT_LT(driving.sizeX() * driving.sizeY(), whole.sizeX() * whole.sizeY() * 0.8f);
    EXPECT_LT(driving.texelSize(), whole.texelSize() * 0.8f);
    EXPECT_NEAR(driving.texelSize(), std::max(driving.sizeX(), driving.sizeY()) / 1024.0f, 1e-6f);
}

TEST(ShadowFitTest, StepsItsSizeAndSnapsToTexelsWhileTheCameraGlides) {
    RenderCamera cam = DrivingCamera();
    DirectionalLight light = Sun();
    ShadowFit a(cam, light, 1024);
    cam.position.z += 0.37f;
    ShadowFit b(cam, light, 1024);
    EXPECT_FLOAT_EQ(a.sizeX(), b.sizeX());
    EXPECT_FLOAT_EQ(a.sizeY(), b.sizeY());
    // A fixed world point moves across the map by whole texels only (no shimmering edges).
    Vector3 p{1.3f, 0, 20.7f};
    Clip qa = Project(a.viewProjection(), p), qb = Project(b.viewProjection(), p);
    float texels = (qb.x - qa.x) * 0.5f * 1024.0f, texelsY = (qb.y - qa.y) * 0.5f * 1024.0f;
    EXPECT_NEAR(texels, std::round(texels), 0.02f);
    EXPECT_NEAR(texelsY, std::round(texelsY), 0.02f);
}

}  // namespace
}  // namespace engine
