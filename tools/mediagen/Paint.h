#pragma once
#include <utility>
#include <vector>

#include "tools/mediagen/Rgba.h"
#include "tools/mediagen/Vec2.h"

namespace ironlane::mediagen {

// What a shape is filled with: one colour, or a linear or radial gradient through colour stops.
class Paint {
public:
    using Stop = std::pair<float, Rgba>;

    Paint(Rgba colour);  // NOLINT: a colour is a paint
    static Paint Linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
    static Paint Linear(Vec2 from, Rgba a, Vec2 to, Rgba b) {
        return Linear(from, to, {{0.0f, a}, {1.0f, b}});
    }
    static Paint Radial(Vec2 centre, float radius, std::vector<Stop> stops);
    static Paint Radial(Vec2 centre, float radius, Rgba inner, Rgba outer) {
        return Radial(centre, radius, {{0.0f, inner}, {1.0f, outer}});
    }

    Rgba At(Vec2 p) const;
    // The same paint with every colour's alpha multiplied by `k`.
    Paint Faded(float k) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Paint(Kind kind, Vec2 a, Vec2 b, float radius, std::vector<Stop> stops);

    Kind kind_ = Kind::Solid;
    Vec2 a_, b_;
    float radius_ = 1.0f;
    std::vector<Stop> stops_;
};

}  // namespace ironlane::mediagen
