#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// Frame steps add up in floating point; a pass ends when it is this close to its end.
constexpr double kTimeEpsilon = 1e-6;

GameObject* OwnerOf(Object* target) {
    if (GameObject* go = AsGameObject(target)) return go;
    if (Component* c = AsComponent(target)) return c->gameObject();
    return nullptr;
}
}  // namespace

Tween::Tween(Object* target, float duration)
    : target_(target),
      targetObject_(OwnerOf(target)),
      bound_(target != nullptr),
      boundToComponent_(AsComponent(target) != nullptr),
      duration_(duration) {}

Tween::~Tween() = default;

Tween& Tween::SetDelay(float seconds) {
    if (!started_) delayLeft_ = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

Tween& Tween::SetRealTime(bool realTime) {
    realTime_ = realTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (!started_) relative_ = relative;
    return *this;
}

GameObject* Tween::targetObject() const {
    return targetObject_.get();
}

bool Tween::TargetAlive() const {
    if (!bound_) return true;
    // A target queued for destruction counts as gone: nothing more is written to it.
    Object* o = target_.get();
    if (!o) return false;
    if (boundToComponent_) return !static_cast<Component*>(o)->isQueuedForDestroy();
    GameObject* go = targetObject_.get();
    return !go || !go->isQueuedForDestroy();
}

bool Tween::isActive() const {
    return !killed_ && !completed_ && TargetAlive();
}

int Tween::completedLoops() const {
    if (completed_) return loops_ < 0 ? 0 : loops_;
    if (duration_ <= 0.0f) return 0;
    return static_cast<int>(std::floor((elapsed_ + kTimeEpsilon) / duration_));
}

float Tween::Shape(float progress, int loop) const {
    if (loopType_ == LoopType::Yoyo && (loop & 1)) return Easing::Evaluate(ease_, 1.0f - progress);
    return Easing::Evaluate(ease_, progress);
}

void Tween::Finish(int lastLoop) {
    Apply(Shape(1.0f, lastLoop), lastLoop);
    completed_ = true;
    // Moved out first: the callback may set a new completion or kill this tween.
    std::function<void()> fn = std::move(onComplete_);
    onComplete_ = nullptr;
    if (fn) fn();
}

bool Tween::Step(float dt) {
    if (killed_ || completed_) return false;
    if (!TargetAlive()) {
        killed_ = true;
        return false;
    }
    if (!started_) {
        if (delayLeft_ > 0.0f) {
            delayLeft_ -= dt;
            if (delayLeft_ > 0.0f) return true;
            dt = -delayLeft_;  // what is left of the frame after the delay moves the tween
            delayLeft_ = 0.0f;
        }
        started_ = true;
        Begin();
        if (killed_) return false;
    }
    elapsed_ += dt;
    double total = static_cast<double>(duration_) * loops_;
    if (duration_ <= 0.0f || (loops_ > 0 && elapsed_ + kTimeEpsilon >= total)) {
        Finish(loops_ > 0 ? loops_ - 1 : 0);
        return false;
    }
    int loop = completedLoops();
    float progress = static_cast<float>((elapsed_ - static_cast<double>(loop) * duration_) / duration_);
    if (progress < 0.0f) progress = 0.0f;
    if (progress > 1.0f) progress = 1.0f;
    Apply(Shape(progress, loop), loop);
    return !killed_ && !completed_;
}

void Tween::Kill(bool complete) {
    if (killed_ || completed_) return;
    killed_ = true;
    // An endless tween never completes: killing it with `complete` only stops it.
    if (!complete || loops_ < 0 || !TargetAlive()) return;
    if (!started_) {
        started_ = true;
        Begin();
    }
    Finish(loops_ - 1);
}

}  // namespace engine
