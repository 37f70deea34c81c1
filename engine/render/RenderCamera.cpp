/*
 * Converts points between the world, the viewport and pixels. Both directions scale by the half
 * extents at depth 1, so a screen point with its depth leads back to the world point it came from.
 */
#include "engine/render/RenderCamera.h"

#include <cmath>

namespace engine {
namespace {

// Half extents of the view at depth 1, in world units.
Vector2 HalfExtentsAtUnitDepth(const RenderCamera& c) {
    // At 60 degrees halfH is tan(30°) = 0.577; with 540 × 1170 pixels the half width is 0.266.
    float halfH = std::tan(c.fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {halfH * c.aspect(), halfH};
}

}  // namespace

Vector3 RenderCamera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = Quaternion::Inverse(rotation.normalized()) * (world - position);
    Vector2 half = HalfExtentsAtUnitDepth(*this);
    // A point behind the camera projects mirrored, as a plain perspective divide gives.
    float z = local.z != 0.0f ? local.z : 1e-6f;
    return {0.5f + 0.5f * local.x / (z * half.x), 0.5f + 0.5f * local.y / (z * half.y), local.z};
}

Vector3 RenderCamera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * float(pixelWidth), v.y * float(pixelHeight), v.z};
}

Vector3 RenderCamera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 half = HalfExtentsAtUnitDepth(*this);
    // Pixels 0..width map to -1..1, so the pixel size must not be 0.
    float nx = screen.x / float(pixelWidth) * 2.0f - 1.0f;
    float ny = screen.y / float(pixelHeight) * 2.0f - 1.0f;
    Vector3 local{nx * half.x * screen.z, ny * half.y * screen.z, screen.z};
    return position + rotation * local;
}

CameraRay RenderCamera::ScreenPointToRay(Vector2 screen) const {
    // nearClip has to be above 0, or the point falls on the camera's position and gives no
    // direction.
    Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClip});
    return {nearPoint, (nearPoint - position).normalized()};
}

}  // namespace engine
