#pragma once
#include <algorithm>
#include <cstdint>

namespace ironlane::mediagen {

// A colour with straight (not premultiplied) alpha, components 0..1.
struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;

    constexpr Rgba() = default;
    constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    // From 0xRRGGBB, the way colours are picked in a paint program.
    static constexpr Rgba Hex(std::uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    static constexpr Rgba Mix(Rgba p, Rgba q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
    constexpr Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Towards white (t > 0) or black (t < 0), keeping alpha.
    constexpr Rgba Shade(float t) const {
        return t >= 0 ? Mix(*this, Rgba(1, 1, 1, a), t) : Mix(*this, Rgba(0, 0, 0, a), -t);
    }
};

}  // namespace ironlane::mediagen
