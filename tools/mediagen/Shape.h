#pragma once
#include <functional>
#include <vector>

#include "tools/mediagen/Box.h"
#include "tools/mediagen/Vec2.h"

namespace ironlane::mediagen {

// A 2D shape described by its signed distance in pixels (negative inside), with the box it fits in.
// Distances make anti-aliasing, outlines, soft shadows and boolean combinations one-liners.
class Shape {
public:
    using DistanceFn = std::function<float(Vec2)>;

    Shape(DistanceFn distance, Box bounds);

    float Distance(Vec2 p) const { return distance_(p); }
    const Box& Bounds() const { return bounds_; }

    static Shape Circle(Vec2 centre, float radius);
    static Shape Ellipse(Vec2 centre, Vec2 radii);
    static Shape Rect(Vec2 min, Vec2 max) { return RoundRect(min, max, 0.0f); }
    static Shape RoundRect(Vec2 min, Vec2 max, float radius);
    // A filled polygon, any winding; self-intersections use the even-odd rule.
    static Shape Polygon(std::vector<Vec2> points);
    // A stroke of `width` from a to b with round caps.
    static Shape Segment(Vec2 a, Vec2 b, float width);
    // Joined round-capped strokes through the points.
    static Shape Polyline(std::vector<Vec2> points, float width, bool closed = false);
    // A round-capped stroke along the circle from angle `from` to `to` (degrees, clockwise on screen).
    static Shape Arc(Vec2 centre, float radius, float from, float to, float width);
    static Shape Ring(Vec2 centre, float radius, float width);
    // A regular star (or polygon when inner == outer) with its first point at `rotation` degrees.
    static Shape Star(Vec2 centre, int points, float outer, float inner, float rotation = -90.0f);

    Shape Union(const Shape& other) const;
    Shape Subtract(const Shape& other) const;
    Shape Intersect(const Shape& other) const;
    // The band of `width` centred on the edge.
    Shape Outline(float width) const;
    // Grown outwards by r (shrunk for r < 0), which also rounds convex corners.
    Shape Grown(float r) const;
    Shape Translated(Vec2 offset) const;
    Shape Rotated(float degrees, Vec2 pivot) const;
    Shape Scaled(float factor, Vec2 pivot) const;
    Shape MirroredX(float axisX) const;

    Shape operator|(const Shape& o) const { return Union(o); }
    Shape operator-(const Shape& o) const { return Subtract(o); }
    Shape operator&(const Shape& o) const { return Intersect(o); }

private:
    DistanceFn distance_;
    Box bounds_;
};

}  // namespace ironlane::mediagen
