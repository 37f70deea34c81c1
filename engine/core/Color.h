/*
 * A small colour value whose operators work on each component, alpha included, and return a new
 * colour without clamping it to 0..1.
 */
#pragma once
#include "engine/core/Mathf.h"

namespace engine {

// A linear RGBA colour, components 0..1.
struct Color {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }

    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled as well: white() times 0.5 is half transparent, not an opaque grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color& o) const {
        // Components match when they differ by less than about 0.00001, so rounding does not make
        // colours unequal. Two colours can each equal a third without equalling each other.
        auto near = [](float p, float q) { return (p - q) * (p - q) < 1e-10f; };
        return near(r, o.r) && near(g, o.g) && near(b, o.b) && near(a, o.a);
    }
    bool operator!=(const Color& o) const { return !(*this == o); }

    static Color Lerp(Color p, Color q, float t) {
        t = Mathf::Clamp01(t);
        // From clear() to white() at t = 0.25, all four components come out as 0.25.
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
};

}  // namespace engine
