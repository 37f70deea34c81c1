#pragma once
#include <functional>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {

// Shakes a position: n = max(2, floor(vibrato * duration)) straight segments through random
// offsets from the start position, the last offset zero. Each direction angle turns back by about
// 180 degrees (give or take `randomness`) from the one before, and the offset is turned about the
// up axis by up to `randomness`. With fade-out the magnitude drops by strength / n per segment and
// segment i lasts duration * (i + 1) / (n (n + 1) / 2); otherwise every segment lasts duration / n.
// The offsets are drawn when the shake is made; the start position is read when it starts. The
// segments are linear in time (the ease defaults to Linear and, if set, warps the whole shake).
class ShakeTween : public Tween {
public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(Vector3)>;

    ShakeTween(Object* target, Getter getter, Setter setter, float duration, float strength, int vibrato,
               float randomness, bool fadeOut);

    int segmentCount() const { return static_cast<int>(offsets_.size()); }
    float segmentDuration(int i) const { return durations_[static_cast<size_t>(i)]; }
    // The offset from the start position at the end of segment i.
    Vector3 segmentOffset(int i) const { return offsets_[static_cast<size_t>(i)]; }
    Vector3 startValue() const { return start_; }

protected:
    void Begin() override;
    void Apply(float eased, int loop) override;

private:
    Getter getter_;
    Setter setter_;
    std::vector<float> durations_;
    std::vector<Vector3> offsets_;
    Vector3 start_;
};

}  // namespace engine
