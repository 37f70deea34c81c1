/*
 * Lays out a random zigzag when the tween is built and afterwards only replays it. Apply turns
 * progress into seconds, finds the segment that time falls in and writes the start position plus
 * an interpolated offset. Both vectors have n entries and stay fixed after construction, so every
 * loop shows the same shake.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"

namespace engine {

ShakeTween::ShakeTween(Object* target, Getter getter, Setter setter, float duration, float strength,
                       int vibrato, float randomness, bool fadeOut)
    : Tween(target, duration), getter_(std::move(getter)), setter_(std::move(setter)) {
    SetEase(Ease::Linear);
    // With duration 0.5, vibrato 10 gives 5 segments. The minimum of 2 leaves room for a random
    // offset before the closing zero.
    int n = std::max(2, static_cast<int>(std::floor(static_cast<float>(vibrato) * duration)));
    durations_.resize(static_cast<size_t>(n));
    offsets_.resize(static_cast<size_t>(n));
    // For n = 4 and one second the sum is 10, so fading segments last 0.1, 0.2, 0.3 and 0.4.
    float triangle = static_cast<float>(n) * static_cast<float>(n + 1) * 0.5f;
    for (int i = 0; i < n; ++i)
        durations_[static_cast<size_t>(i)] =
            fadeOut ? duration * static_cast<float>(i + 1) / triangle : duration / static_cast<float>(n);

    Random& random = Random::global();
    float magnitude = strength;
    float decay = strength / static_cast<float>(n);
    float angle = random.Range(0.0f, 360.0f);
    for (int i = 0; i < n - 1; ++i) {
        if (i > 0) angle = angle - 180.0f + random.Range(-randomness, randomness);
        Quaternion turn = Quaternion::AngleAxis(random.Range(-randomness, randomness), Vector3::up());
        float a = angle * Mathf::Deg2Rad;
        offsets_[static_cast<size_t>(i)] = turn * (Vector3{std::cos(a), std::sin(a), 0.0f} * magnitude);
        if (fadeOut) magnitude -= decay;
    }
    offsets_.back() = Vector3::zero();
}

void ShakeTween::Begin() {
    start_ = getter_ ? getter_() : Vector3::zero();
}

void ShakeTween::Apply(float eased, int loop) {
    (void)loop;
    float t = eased * duration();
    Vector3 from = Vector3::zero();
    size_t i = 0;
    // Stops at the last segment even if t runs past it, which keeps i in range.
    for (; i + 1 < durations_.size() && t > durations_[i]; ++i) {
        t -= durations_[i];
        from = offsets_[i];
    }
    float part = durations_[i] > 0.0f ? Mathf::Clamp01(t / durations_[i]) : 1.0f;
    if (setter_) setter_(start_ + Vector3::LerpUnclamped(from, offsets_[i], part));
}

}  // namespace engine
