/*
 * Forwards each call to the tween behind the weak handle, looking it up afresh every time and
 * skipping the call once the tween is gone. The setters return this handle either way, so a chain
 * on an empty handle runs through without effect.
 */
#include "engine/tween/TweenHandle.h"

namespace engine {

bool TweenHandle::IsActive() const {
    Tween* t = get();
    return t && t->isActive();
}

// Const because the tween changes, not the handle.
void TweenHandle::Kill(bool complete) const {
    if (Tween* t = get()) t->Kill(complete);
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (Tween* t = get()) t->SetDelay(seconds);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (Tween* t = get()) t->SetEase(ease);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (Tween* t = get()) t->SetLoops(loops, type);
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (Tween* t = get()) t->OnComplete(std::move(fn));
    return *this;
}

TweenHandle& TweenHandle::SetRealTime(bool realTime) {
    if (Tween* t = get()) t->SetRealTime(realTime);
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    if (Tween* t = get()) t->SetRelative(relative);
    return *this;
}

}  // namespace engine
