#pragma once
#include <cstddef>
#include <vector>

namespace engine {

// One key of a curve: a value at a time (seconds into the clip).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
};

// Key-framed float: linear between keys, or smooth (cubic Hermite with tangents from the
// neighbouring keys, flat at both ends). Before the first key and after the last the end values hold.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time here.
    explicit AnimationCurve(std::vector<Keyframe> keys, bool smooth = false);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool smooth() const { return smooth_; }
    float lastTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

private:
    float Tangent(std::size_t i) const;

    std::vector<Keyframe> keys_;
    bool smooth_ = false;
};

}  // namespace engine
