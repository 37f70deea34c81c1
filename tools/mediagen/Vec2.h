#pragma once
#include <cmath>

namespace ironlane::mediagen {

// A point or direction on a sprite, in pixels; y grows downwards like the image rows.
struct Vec2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }

    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
    float Length() const { return std::sqrt(x * x + y * y); }

    // Turned by `degrees`; positive turns clockwise on screen because y points down.
    Vec2 Rotated(float degrees) const {
        const float r = degrees * 3.14159265f / 180.0f;
        const float c = std::cos(r), s = std::sin(r);
        return {x * c - y * s, x * s + y * c};
    }
    // The unit vector at `degrees` from +x, clockwise on screen.
    static Vec2 FromAngle(float degrees) { return Vec2(1.0f, 0.0f).Rotated(degrees); }
};

}  // namespace ironlane::mediagen
