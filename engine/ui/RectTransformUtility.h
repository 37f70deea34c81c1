#pragma once
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Screen-point helpers for UI rectangles on the overlay canvas (screen pixels, y up).
class RectTransformUtility {
public:
    // The point in the rectangle's local space (origin at its pivot). False when the rectangle is
    // flattened to nothing (a zero scale), where no point can be inside it.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   Vector2& localPoint);
    // Whether the screen point falls inside the rectangle (edges included).
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
};

}  // namespace engine
