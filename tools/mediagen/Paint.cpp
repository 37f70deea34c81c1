/*
 * Works out the colour of a fill at any point. Linear and radial gradients both reduce the point
 * to a position from 0 to 1, and one shared search blends the two stops around it.
 */
#include "tools/mediagen/Paint.h"

#include <algorithm>

namespace ironlane::mediagen {

Paint::Paint(Rgba colour) : stops_{{0.0f, colour}} {}

Paint::Paint(Kind kind, Vec2 a, Vec2 b, float radius, std::vector<Stop> stops)
    : kind_(kind), a_(a), b_(b), radius_(radius), stops_(std::move(stops)) {}

Paint Paint::Linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
    return Paint(Kind::Linear, from, to, 1.0f, std::move(stops));
}

Paint Paint::Radial(Vec2 centre, float radius, std::vector<Stop> stops) {
    return Paint(Kind::Radial, centre, centre, radius, std::move(stops));
}

// Needs at least one stop, and the stops in ascending order, since the search takes the first one
// at or past t. Between stops at 0.2 and 0.6, t = 0.3 blends a quarter of the way.
Rgba Paint::At(Vec2 p) const {
    if (kind_ == Kind::Solid || stops_.size() == 1) return stops_.front().second;
    float t = 0.0f;
    if (kind_ == Kind::Linear) {
        const Vec2 d = b_ - a_;
        const float len2 = Vec2::Dot(d, d);
        // Projects p onto the line; coinciding ends give 0, the first colour.
        t = len2 > 0 ? Vec2::Dot(p - a_, d) / len2 : 0.0f;
    } else {
        t = (p - a_).Length() / radius_;
    }
    t = std::clamp(t, 0.0f, 1.0f);
    if (t <= stops_.front().first) return stops_.front().second;
    for (size_t i = 1; i < stops_.size(); ++i) {
        if (t <= stops_[i].first) {
            const float span = stops_[i].first - stops_[i - 1].first;
            const float k = span > 0 ? (t - stops_[i - 1].first) / span : 1.0f;
            return Rgba::Mix(stops_[i - 1].second, stops_[i].second, k);
        }
    }
    return stops_.back().second;
}

Paint Paint::Faded(float k) const {
    Paint copy = *this;
    for (auto& stop : copy.stops_) stop.second.a *= k;
    return copy;
}

}  // namespace ironlane::mediagen
