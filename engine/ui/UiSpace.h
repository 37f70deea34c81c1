#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Transform;

// The plane graphics are written in. On the overlay that is the screen: world x and y are
// pixels. On a world-space canvas it is the canvas's own plane, in its local units times its
// pixels per unit, so that text is laid out and rasterised at a useful size; the renderer maps
// the plane back into the world with the canvas's pose.
class UiSpace {
public:
    UiSpace() = default;  // the overlay
    UiSpace(const Transform* canvas, float pixelsPerUnit) : canvas_(canvas), pixelsPerUnit_(pixelsPerUnit) {}

    bool overlay() const { return canvas_ == nullptr; }
    // A point given in the rectangle's local space.
    Vector2 Point(const RectTransform& rt, Vector2 local) const;
    // The rectangle's corners: bottom-left, top-left, top-right, bottom-right.
    UiCorners Corners(const RectTransform& rt) const;
    // How many units of this space one reference pixel of the rectangle takes (text sizes).
    float Scale(const RectTransform& rt) const;

private:
    const Transform* canvas_ = nullptr;
    float pixelsPerUnit_ = 1.0f;
};

}  // namespace engine
