/*
 * Tests screen points by moving them into the rectangle's local space, where its sides are
 * axis-aligned even if it is rotated on screen. Containment is checked only after the conversion
 * succeeds, since a failed one leaves the output unwritten.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kFlatScale = 1e-6f;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
    Vector3 s = rect.lossyScale();
    // A scale this close to zero has no usable inverse; negative scales pass.
    if (std::fabs(s.x) < kFlatScale || std::fabs(s.y) < kFlatScale) return false;
    // The overlay is flat: the point lies in the rectangle's plane at its depth.
    Vector3 local = rect.InverseTransformPoint(Vector3{screenPoint.x, screenPoint.y, rect.position().z});
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    Vector2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.rect().Contains(local);
}

}  // namespace engine
