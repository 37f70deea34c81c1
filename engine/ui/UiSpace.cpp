/*
 * Maps rectangles into a draw list's space: world x and y when there is no canvas, else the
 * canvas's own plane times the pixels per unit.
 */
#include "engine/ui/UiSpace.h"

#include <cmath>

namespace engine {

Vector2 UiSpace::Point(const RectTransform& rt, Vector2 local) const {
    Vector3 w = rt.TransformPoint(Vector3{local.x, local.y, 0.0f});
    if (!canvas_) return {w.x, w.y};
    Vector3 c = canvas_->InverseTransformPoint(w);
    return Vector2{c.x, c.y} * pixelsPerUnit_;
}

UiCorners UiSpace::Corners(const RectTransform& rt) const {
    if (!canvas_) return rt.worldCorners();
    const Rect r = rt.rect();
    return {Point(rt, {r.xMin(), r.yMin()}), Point(rt, {r.xMin(), r.yMax()}), Point(rt, {r.xMax(), r.yMax()}),
            Point(rt, {r.xMax(), r.yMin()})};
}

float UiSpace::Scale(const RectTransform& rt) const {
    float s = rt.lossyScale().y;
    if (!canvas_) return s;
    float c = canvas_->lossyScale().y;
    // An element scale of 0.02 on a canvas scaled 0.01, at 100 pixels per unit, gives 200; a
    // canvas scale of 0 gives 0 instead of dividing by it.
    return std::fabs(c) > 0.0f ? s / c * pixelsPerUnit_ : 0.0f;
}

}  // namespace engine
