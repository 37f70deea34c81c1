/*
 * Does the box arithmetic that lets shapes track their extent as they are combined, grown or
 * moved. Each operation returns a new box and leaves its operands alone.
 */
#pragma once
#include <algorithm>

#include "tools/mediagen/Vec2.h"

namespace ironlane::mediagen {

// An axis-aligned pixel box: the part of a canvas that a shape can touch.
struct Box {
    Vec2 min, max;

    static Box Around(Vec2 centre, float radius) {
        return {centre - Vec2(radius, radius), centre + Vec2(radius, radius)};
    }
    Box Grown(float r) const { return {min - Vec2(r, r), max + Vec2(r, r)}; }
    Box Union(const Box& o) const {
        return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y)},
                {std::max(max.x, o.max.x), std::max(max.y, o.max.y)}};
    }
    // Boxes that do not overlap give a min beyond the max: x ranges 0..10 and 20..30 yield min 20,
    // max 10.
    Box Intersect(const Box& o) const {
        return {{std::max(min.x, o.min.x), std::max(min.y, o.min.y)},
                {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
    }
    Box Including(Vec2 p) const {
        return {{std::min(min.x, p.x), std::min(min.y, p.y)}, {std::max(max.x, p.x), std::max(max.y, p.y)}};
    }
};

}  // namespace ironlane::mediagen
