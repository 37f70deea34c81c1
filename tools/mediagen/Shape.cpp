/*
 * Builds shapes as signed distance functions: negative inside, zero on the edge, positive outside.
 * Each shape pairs such a function with a box around the area it can cover. Operators wrap copies
 * of their operands in a new function, so a combined shape does not depend on the originals, and
 * each layer adds a call per sampled point. Any new operator must derive the box along with the
 * distance.
 */
#include "tools/mediagen/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ironlane::mediagen {
namespace {

// Clamping the projection to 0..1 makes points beyond an end measure to that end, which gives
// strokes round caps. A zero-length segment acts as a point.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float len2 = Vec2::Dot(ba, ba);
    const float h = len2 > 0 ? std::clamp(Vec2::Dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
    return (pa - ba * h).Length();
}

// Needs at least one point; starting from the first keeps the origin out of the box.
Box PointsBox(const std::vector<Vec2>& points) {
    Box box{points.front(), points.front()};
    for (Vec2 p : points) box = box.Including(p);
    return box;
}

// Angle of d in degrees, mapped into [from, from + 360).
float AngleFrom(Vec2 d, float from) {
    // The result can pass 360: with from = 300, a direction of 10 degrees becomes 370, so an arc
    // can cross zero.
    float a = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
    while (a < from) a += 360.0f;
    while (a >= from + 360.0f) a -= 360.0f;
    return a;
}

}  // namespace

Shape::Shape(DistanceFn distance, Box bounds) : distance_(std::move(distance)), bounds_(bounds) {}

Shape Shape::Circle(Vec2 c, float r) {
    return Shape([c, r](Vec2 p) { return (p - c).Length() - r; }, Box::Around(c, r));
}

Shape Shape::Ellipse(Vec2 c, Vec2 radii) {
    // Scaled circle distance: exact on the axes, close enough near the edge for anti-aliasing.
    const float k = std::min(radii.x, radii.y);
    return Shape(
        [c, radii, k](Vec2 p) {
            const Vec2 q((p.x - c.x) / radii.x, (p.y - c.y) / radii.y);
            return (q.Length() - 1.0f) * k;
        },
        Box{c - radii, c + radii});
}

Shape Shape::RoundRect(Vec2 min, Vec2 max, float radius) {
    const Vec2 centre = (min + max) * 0.5f;
    const Vec2 half = (max - min) * 0.5f;
    // A corner radius cannot exceed half the shorter side.
    radius = std::min({radius, half.x, half.y});
    return Shape(
        [centre, half, radius](Vec2 p) {
            // Measures from an inner rectangle shrunk by the radius, which is subtracted again at
            // the end. For half sizes 10 by 5 and radius 2, a point 13 right of centre has qx = 5
            // and qy = -3, giving 5 - 2 = 3. The centre gives -3 - 2 = -5.
            const float qx = std::abs(p.x - centre.x) - half.x + radius;
            const float qy = std::abs(p.y - centre.y) - half.y + radius;
            const float outside = Vec2(std::max(qx, 0.0f), std::max(qy, 0.0f)).Length();
            return outside + std::min(std::max(qx, qy), 0.0f) - radius;
        },
        Box{min, max});
}

Shape Shape::Polygon(std::vector<Vec2> pts) {
    // Taken before pts is moved into the lambda.
    const Box box = PointsBox(pts);
    return Shape(
        [pts = std::move(pts)](Vec2 p) {
            float d2 = std::numeric_limits<float>::max();
            bool inside = false;
            // Starting j at the last point includes the closing edge.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Vec2 e = pts[j] - pts[i], w = p - pts[i];
                const float len2 = Vec2::Dot(e, e);
                const float h = len2 > 0 ? std::clamp(Vec2::Dot(w, e) / len2, 0.0f, 1.0f) : 0.0f;
                const Vec2 b = w - e * h;
                d2 = std::min(d2, Vec2::Dot(b, b));
                const bool up = p.y >= pts[i].y, down = p.y<pts[j].y, left = e.x * w.y> e.y * w.x;
                // Each edge crossed level with p flips the result, so areas covered twice count as
                // outside. Pairing >= with < makes a shared corner count for one edge only.
                if ((up && down && left) || (!up && !down && !left)) inside = !inside;
            }
            const float d = std::sqrt(d2);
            return inside ? -d : d;
        },
        box);
}

Shape Shape::Segment(Vec2 a, Vec2 b, float width) {
    const float half = width * 0.5f;
    return Shape([a, b, half](Vec2 p) { return SegmentDistance(p, a, b) - half; },
                 Box{a, a}.Including(b).Grown(half));
}

Shape Shape::Polyline(std::vector<Vec2> pts, float width, bool closed) {
    const float half = width * 0.5f;
    const Box box = PointsBox(pts).Grown(half);
    // Repeating the first point lets the loop draw the closing segment; the box already contains
    // it.
    if (closed) pts.push_back(pts.front());
    return Shape(
        [pts = std::move(pts), half](Vec2 p) {
            float d = std::numeric_limits<float>::max();
            for (size_t i = 0; i + 1 < pts.size(); ++i)
                d = std::min(d, SegmentDistance(p, pts[i], pts[i + 1]));
            // A lone point has no segments, so it becomes a dot of the stroke's width.
            if (pts.size() == 1) d = (p - pts[0]).Length();
            return d - half;
        },
        box);
}

Shape Shape::Arc(Vec2 c, float r, float from, float to, float width) {
    const float half = width * 0.5f;
    const float sweep = to - from;
    const Vec2 a = c + Vec2::FromAngle(from) * r, b = c + Vec2::FromAngle(to) * r;
    return Shape(
        [c, r, from, sweep, a, b, half](Vec2 p) {
            const Vec2 d = p - c;
            // From 300 to 390 the sweep is 90: direction 10 maps to 370, 70 along, and lies on the
            // arc, while 60 maps to 420, 120 along, and is measured to the nearer end. The centre
            // has no direction, so it is also measured to the ends.
            if (d.Length() > 1e-4f && AngleFrom(d, from) - from <= sweep)
                return std::abs(d.Length() - r) - half;
            return std::min((p - a).Length(), (p - b).Length()) - half;
        },
        Box::Around(c, r + half));
}

Shape Shape::Ring(Vec2 c, float r, float width) {
    return Circle(c, r).Outline(width);
}

Shape Shape::Star(Vec2 c, int points, float outer, float inner, float rotation) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float radius = (i % 2 == 0) ? outer : inner;
        // Outer and inner corners alternate at even angles: 5 points make 10 corners, 36 degrees
        // apart.
        pts.push_back(c + Vec2::FromAngle(rotation + 180.0f * static_cast<float>(i) / points) * radius);
    }
    return Polygon(std::move(pts));
}

Shape Shape::Union(const Shape& o) const {
    return Shape([a = *this, b = o](Vec2 p) { return std::min(a.Distance(p), b.Distance(p)); },
                 bounds_.Union(o.bounds_));
}

Shape Shape::Subtract(const Shape& o) const {
    // Negating the distance turns the other shape inside out. Cutting only removes area, so the
    // box can stay.
    return Shape([a = *this, b = o](Vec2 p) { return std::max(a.Distance(p), -b.Distance(p)); }, bounds_);
}

Shape Shape::Intersect(const Shape& o) const {
    // Outside a corner where the two edges meet, the larger distance can fall short of the true
    // one, so growing the result keeps that corner sharp.
    return Shape([a = *this, b = o](Vec2 p) { return std::max(a.Distance(p), b.Distance(p)); },
                 bounds_.Intersect(o.bounds_));
}

Shape Shape::Outline(float width) const {
    const float half = width * 0.5f;
    // Folding the sign centres the band on the edge, half the width on either side.
    return Shape([a = *this, half](Vec2 p) { return std::abs(a.Distance(p)) - half; }, bounds_.Grown(half));
}

Shape Shape::Grown(float r) const {
    // A negative r shrinks the shape; the box then stays as it was, which still covers it.
    return Shape([a = *this, r](Vec2 p) { return a.Distance(p) - r; }, bounds_.Grown(std::max(r, 0.0f)));
}

Shape Shape::Translated(Vec2 offset) const {
    // Moves the sampled point the opposite way, as the other transforms do.
    return Shape([a = *this, offset](Vec2 p) { return a.Distance(p - offset); },
                 Box{bounds_.min + offset, bounds_.max + offset});
}

Shape Shape::Rotated(float degrees, Vec2 pivot) const {
    Box box{pivot, pivot};
    bool first = true;
    // All four corners are needed because a turned box widens: a 10 by 10 square at 45 degrees
    // spans about 14.1.
    for (Vec2 corner :
         {bounds_.min, bounds_.max, Vec2(bounds_.min.x, bounds_.max.y), Vec2(bounds_.max.x, bounds_.min.y)}) {
        const Vec2 q = pivot + (corner - pivot).Rotated(degrees);
        // Starting from the first turned corner keeps a distant pivot from stretching the box.
        box = first ? Box{q, q} : box.Including(q);
        first = false;
    }
    return Shape(
        [a = *this, degrees, pivot](Vec2 p) { return a.Distance(pivot + (p - pivot).Rotated(-degrees)); },
        box);
}

Shape Shape::Scaled(float k, Vec2 pivot) const {
    // Multiplying by k returns the distance to pixels, so later outlines keep their width. k must
    // be above zero.
    return Shape([a = *this, k, pivot](Vec2 p) { return a.Distance(pivot + (p - pivot) / k) * k; },
                 Box{pivot + (bounds_.min - pivot) * k, pivot + (bounds_.max - pivot) * k});
}

Shape Shape::MirroredX(float axisX) const {
    // Mirroring swaps the box's sides: about x = 50, the range 10..30 becomes 70..90, so the new
    // min comes from the old max.
    return Shape([a = *this, axisX](Vec2 p) { return a.Distance(Vec2(2 * axisX - p.x, p.y)); },
                 Box{{2 * axisX - bounds_.max.x, bounds_.min.y}, {2 * axisX - bounds_.min.x, bounds_.max.y}});
}

}  // namespace ironlane::mediagen
