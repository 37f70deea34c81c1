/*
 * Plain float-pair arithmetic passed by value: the binary operators return new vectors, while the
 * compound assignments change their own object. Length, distance, normalising and equality all
 * rest on sqrMagnitude, so a change there reaches each of them.
 */
#pragma once
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

// A 2D vector (screen points, UI sizes, stick deflection).
struct Vector2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Divides by the length, so (3, 4) with length 5 gives (0.6, 0.8). A length of 1e-5 or less
    // gives the zero vector instead of dividing by almost nothing, so callers must expect a result
    // without direction.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    // Approximate equality: squared distance below 1e-10.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    // Shares the tolerance of ==; a NaN component makes a vector unequal even to itself.
    bool operator!=(Vector2 o) const { return !(*this == o); }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // Clamping t prevents overshoot: from 2 to 6, t = 0.25 gives 3 and t = 1.5 gives 6.
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};

inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

}  // namespace engine
