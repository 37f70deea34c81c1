#pragma once
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// The arithmetic a tween needs on its value type: the change from start to end, the value part
// way along a change, and the start of pass k of an incremental loop (start + k changes).
template <class T>
struct TweenValue {
    static T Change(T start, T end) { return end - start; }
    static T Along(T base, T change, float t) { return base + change * t; }
    static T Shifted(T start, T change, int k) { return start + change * static_cast<float>(k); }
    static T Offset(T start, T offset) { return start + offset; }
};

template <>
struct TweenValue<Color> {
    static Color Change(Color s, Color e) { return {e.r - s.r, e.g - s.g, e.b - s.b, e.a - s.a}; }
    static Color Along(Color b, Color c, float t) { return b + c * t; }
    static Color Shifted(Color s, Color c, int k) { return s + c * static_cast<float>(k); }
    static Color Offset(Color s, Color o) { return s + o; }
};

// Rotations: the change is the turn q with end = start * q; k passes apply it k times.
template <>
struct TweenValue<Quaternion> {
    static Quaternion Change(Quaternion s, Quaternion e) { return (Quaternion::Inverse(s) * e).normalized(); }
    static Quaternion Along(Quaternion b, Quaternion c, float t) { return Quaternion::Slerp(b, b * c, t); }
    static Quaternion Shifted(Quaternion s, Quaternion c, int k) { return (s * Power(c, k)).normalized(); }
    static Quaternion Offset(Quaternion s, Quaternion o) { return (s * o).normalized(); }

    static Quaternion Power(Quaternion q, int k) {
        float w = Mathf::Clamp(q.w, -1.0f, 1.0f);
        float half = std::acos(w);
        float s = std::sin(half);
        if (std::fabs(s) < 1e-6f) return Quaternion::identity();
        Vector3 axis{q.x / s, q.y / s, q.z / s};
        return Quaternion::AngleAxis(2.0f * half * Mathf::Rad2Deg * static_cast<float>(k), axis);
    }
};

}  // namespace engine
