#pragma once
#include <functional>

#include "engine/scene/Object.h"
#include "engine/tween/Easing.h"
#include "engine/tween/LoopType.h"

namespace engine {

class GameObject;

// One running value animation, owned by the scene's TweenRunner. Code outside the runner keeps a
// TweenHandle, never a Tween pointer: the runner frees a tween on the pass after it ends.
//
// Timing: a delay (before the first loop only), then `loops` passes of `duration` each (-1 = for
// ever). The start value is read when the delay is over. Completion runs once after the last loop.
class Tween : public Object {
public:
    ~Tween() override;

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // Total number of passes (1 = no repeat, -1 = endless).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> fn);
    // Real-time tweens run on unscaled time (they keep moving at time scale 0).
    Tween& SetRealTime(bool realTime = true);
    // The end value is taken as an offset from the start value.
    Tween& SetRelative(bool relative = true);

    // Stops the tween. With `complete`, a finite tween first jumps to its end and runs its completion
    // (an endless one just stops). Killing an ended tween does nothing, so a tween may kill itself
    // from its own completion.
    void Kill(bool complete = false);

    // Still running (not finished, not killed, target neither destroyed nor queued for it).
    bool isActive() const;
    bool isComplete() const { return completed_; }
    bool started() const { return started_; }
    bool realTime() const { return realTime_; }
    float duration() const { return duration_; }
    int loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    Ease ease() const { return ease_; }
    bool relative() const { return relative_; }
    // Passes completed so far.
    int completedLoops() const;
    // The object this tween is bound to (nullptr if unbound or gone).
    GameObject* targetObject() const;

    // Advances by dt seconds of this tween's clock; false once the tween is over.
    bool Step(float dt);

protected:
    // `target` is the object or component the tween dies with (nullptr: bound to nothing).
    Tween(Object* target, float duration);

    // Reads the start value from the target (once, when the delay is over).
    virtual void Begin() = 0;
    // Shows the value at eased progress `eased` of pass `loop`.
    virtual void Apply(float eased, int loop) = 0;

private:
    bool TargetAlive() const;
    float Shape(float progress, int loop) const;
    void Finish(int lastLoop);

    Handle<Object> target_;
    Handle<GameObject> targetObject_;
    bool bound_ = false;
    bool boundToComponent_ = false;
    float duration_;
    float delayLeft_ = 0.0f;
    double elapsed_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    bool realTime_ = false;
    bool relative_ = false;
    bool started_ = false;
    bool completed_ = false;
    bool killed_ = false;
    std::function<void()> onComplete_;
};

}  // namespace engine
