#include "engine/anim/AnimationEventReceiver.h"

namespace engine {

void AnimationEventReceiver::OnAnimationEvent(std::string name, std::function<void()> method) {
    methods_.emplace_back(std::move(name), std::move(method));
}

bool AnimationEventReceiver::ReceiveAnimationEvent(std::string_view name) {
    bool any = false;
    // By index and by copy: a method may register more methods while it runs.
    const size_t n = methods_.size();
    for (size_t i = 0; i < n && i < methods_.size(); ++i) {
        if (methods_[i].first != name) continue;
        any = true;
        std::function<void()> method = methods_[i].second;
        if (method) method();
    }
    return any;
}

}  // namespace engine
