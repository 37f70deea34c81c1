/*
 * A plain value type that stores one corner and a size and works out the far edges, centre and
 * containment from them on each call, so the edges always follow the fields.
 */
#pragma once
#include "engine/core/Vector2.h"

namespace engine {

// An axis-aligned rectangle: position of its lower-left corner and its size.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 size() const { return {width, height}; }
    // Both ends count as inside: with x 1 and width 2, p.x from 1 to 3 passes.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax();
    }
    // Exact comparison, unlike the tolerant one in Vector3.
    bool operator==(const Rect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

}  // namespace engine
