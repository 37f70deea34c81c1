/*
 * Evaluates each curve in closed form on progress clamped to [0, 1]. The InOut curves join two
 * mirrored halves at the midpoint, where both reach 0.5.
 */
#include "engine/tween/Easing.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

float Easing::Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    constexpr float halfPi = Mathf::PI * 0.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            // At t = 0.5 both branches give 0.5, so there is no jump.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InSine:
            return 1.0f - std::cos(t * halfPi);
        case Ease::OutSine:
            return std::sin(t * halfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // u runs from -1 to 0 over the second half: t = 0.75 gives u = -0.5 and a result of 1
            // - 0.0625 = 0.9375.
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            float u = 2.0f * t - 2.0f;
            // The max keeps a rounding error below zero from turning the root into NaN.
            return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
        }
    }
    // Reached only for a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace engine
