#include "engine/anim/AnimationRunner.h"

#include "engine/anim/Animation.h"

namespace engine {

AnimationRunner::AnimationRunner(Scene& scene) : scene_(scene) {
    scene_.AddSystem(FramePhase::AfterTasks, kOrder, [this] { Step(scene_.time().deltaTime()); });
}

void AnimationRunner::Add(Animation* animation) {
    animations_.emplace_back(animation);
}

void AnimationRunner::Step(float deltaTime) {
    // Animations that wake during the pass (made by an event) wait for the next one.
    const size_t n = animations_.size();
    bool holes = false;
    for (size_t i = 0; i < n; ++i) {
        Animation* a = animations_[i].get();
        if (!a) {
            holes = true;
            continue;
        }
        if (a->isPlaying() && a->isActiveAndEnabled()) a->Step(deltaTime);
    }
    if (holes) std::erase_if(animations_, [](const Handle<Animation>& h) { return !h; });
}

}  // namespace engine
