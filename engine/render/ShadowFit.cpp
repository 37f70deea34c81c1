#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"

namespace engine {

ShadowFit::ShadowFit(const RenderCamera& cam, const DirectionalLight& light, int mapSize) {
    Vector3 dir = light.direction.normalized();
    if (dir == Vector3::zero()) dir = Vector3::down();
    Quaternion rot = Quaternion::LookRotation(dir);
    Quaternion toLight = Quaternion::Inverse(rot);

    // The frustum's corners up to the shadow distance: 0-3 near, 4-7 far.
    float farZ = std::max(std::min(cam.farClip, light.shadowDistance), cam.nearClip + 0.01f);
    float th = std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f), tw = th * cam.aspect();
    Vector3 corner[8];
    for (int i = 0; i < 8; ++i) {
        float z = i < 4 ? cam.nearClip : farZ;
        float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f;
        corner[i] = cam.position + cam.rotation * Vector3{sx * tw * z, sy * th * z, z};
    }
    // The frustum cut to the receivers' band: its corners inside the band, and where its twelve
    // edges cross the band's two planes. The cut is convex, so these points bound it.
    const float lo = light.shadowReceiverMinY, hi = std::max(light.shadowReceiverMaxY, lo + 0.01f);
    std::vector<Vector3> points;
    for (const Vector3& c : corner)
        if (c.y >= lo && c.y <= hi) points.push_back(c);
    static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {4, 5}, {6, 7},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : kEdges) {
        Vector3 a = corner[e[0]], b = corner[e[1]];
        for (float y : {lo, hi}) {
            if ((a.y - y) * (b.y - y) >= 0.0f || a.y == b.y) continue;
            float t = (y - a.y) / (b.y - a.y);
            points.push_back(a + (b - a) * t);
        }
    }
    // A view that misses the band altogether (looking at the sky) keeps the whole frustum.
    if (points.empty()) points.assign(std::begin(corner), std::end(corner));

    Vector3 mn{1e30f, 1e30f, 1e30f}, mx{-1e30f, -1e30f, -1e30f};
    for (const Vector3& p : points) {
        Vector3 l = toLight * p;
        mn = Vector3::Min(mn, l);
        mx = Vector3::Max(mx, l);
    }
    // Each side on its own: the view's footprint is longer than wide, and square texels would
    // waste the map's width on it.
    auto stepped = [](float extent) { return std::ceil(extent / kSizeStep) * kSizeStep + kSizeStep; };
    sizeX_ = stepped(mx.x - mn.x);
    sizeY_ = stepped(mx.y - mn.y);
    const float texels = float(std::max(mapSize, 1));
    const float tx = sizeX_ / texels, ty = sizeY_ / texels;
    texel_ = std::max(tx, ty);
    float cx = std::floor((mn.x + mx.x) * 0.5f / tx) * tx;
    float cy = std::floor((mn.y + mx.y) * 0.5f / ty) * ty;

    Vector3 eye = rot * Vector3{cx, cy, mn.z - kCasterReach};
    Matrix4 view = Matrix4::View(eye, rot);
    depth_ = mx.z - mn.z + kCasterReach;
    Matrix4 proj =
        Matrix4::Orthographic(-sizeX_ * 0.5f, sizeX_ * 0.5f, -sizeY_ * 0.5f, sizeY_ * 0.5f, 0.0f, depth_);
    viewProjection_ = proj * view;
}

}  // namespace engine
