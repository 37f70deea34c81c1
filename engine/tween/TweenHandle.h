#pragma once
#include <functional>

#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine {

// A weak reference to a tween: reads as empty once the tween has ended and been removed. Every
// call on an ended tween does nothing, so `handle.Kill()` is always safe.
//   TweenHandle h = Tweens::Scale(t, Vector3::one(), 0.2f).SetEase(Ease::Linear);
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tween* tween) : tween_(tween) {}  // NOLINT: made from the runner's tween

    // The live tween, or nullptr.
    Tween* get() const { return tween_.get(); }
    // Running: not finished, not killed, target alive.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    void Kill(bool complete = false) const;
    void Reset() { tween_.Reset(); }

    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& SetRealTime(bool realTime = true);
    TweenHandle& SetRelative(bool relative = true);

    bool operator==(const TweenHandle& o) const { return tween_ == o.tween_; }

private:
    Handle<Tween> tween_;
};

}  // namespace engine
