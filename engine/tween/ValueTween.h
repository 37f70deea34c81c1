#pragma once
#include <functional>
#include <type_traits>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

// Tweens a value read through a getter and written through a setter (float, Vector2, Vector3,
// Color, Quaternion). The getter is called once, when the tween starts.
template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Object* target, Getter getter, Setter setter, T end, float duration)
        : Tween(target, duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    // Euler angles: each axis turns the short way, its change wrapped into [-180, 180].
    void SetShortestEuler(bool on) { shortestEuler_ = on; }

    T startValue() const { return start_; }
    T endValue() const { return TweenValue<T>::Along(start_, change_, 1.0f); }

protected:
    void Begin() override {
        start_ = getter_ ? getter_() : T{};
        T end = relative() ? TweenValue<T>::Offset(start_, end_) : end_;
        if constexpr (std::is_same_v<T, Vector3>) {
            if (shortestEuler_)
                end = {start_.x + Mathf::DeltaAngle(start_.x, end.x),
                       start_.y + Mathf::DeltaAngle(start_.y, end.y),
                       start_.z + Mathf::DeltaAngle(start_.z, end.z)};
        }
        change_ = TweenValue<T>::Change(start_, end);
    }

    void Apply(float eased, int loop) override {
        T base = loopType() == LoopType::Incremental ? TweenValue<T>::Shifted(start_, change_, loop) : start_;
        if (setter_) setter_(TweenValue<T>::Along(base, change_, eased));
    }

private:
    Getter getter_;
    Setter setter_;
    T end_;
    T start_{};
    T change_{};
    bool shortestEuler_ = false;
};

}  // namespace engine
