/*
 * Samples a key-framed float at a time. The constructor sorts the keys once, and Evaluate's binary
 * search and Tangent's neighbour lookups depend on that order.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, bool smooth)
    : keys_(std::move(keys)), smooth_(smooth) {
    // Stable, so keys sharing a time keep their given order and make a step from the earlier to
    // the later.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Tangent(size_t i) const {
    if (i == 0 || i + 1 >= keys_.size()) return 0.0f;
    // Slope between the two neighbours: keys (0, 0), (1, 2), (2, 6) give 6 / 2 = 3 at the middle
    // one. Neighbours at one time give 0 instead of a division by zero.
    float dt = keys_[i + 1].time - keys_[i - 1].time;
    return dt > 0.0f ? (keys_[i + 1].value - keys_[i - 1].value) / dt : 0.0f;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // With the time strictly between the first and last key, both i and i + 1 exist.
    size_t i = static_cast<size_t>(it - keys_.begin()) - 1;
    const Keyframe& a = keys_[i];
    const Keyframe& b = keys_[i + 1];
    float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    float u = (time - a.time) / span;
    if (!smooth_) return a.value + (b.value - a.value) * u;
    float u2 = u * u, u3 = u2 * u;
    // Halfway (u = 0.5) the weights are 0.5, 0.125, 0.5 and -0.125. Tangents are per second, hence
    // the factor `span` below.
    float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
    return h00 * a.value + h10 * span * Tangent(i) + h01 * b.value + h11 * span * Tangent(i + 1);
}

}  // namespace engine
