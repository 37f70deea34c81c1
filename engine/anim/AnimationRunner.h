#pragma once
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

class Animation;

// Steps every Animation of a scene once per frame, on scaled time, after the tweens and before the
// pool timers. Animations join when they wake; destroyed ones drop out.
class AnimationRunner : public SceneService {
public:
    static constexpr int kOrder = 200;  // in FramePhase::AfterTasks

    explicit AnimationRunner(Scene& scene);

    void Add(Animation* animation);
    // One pass (the frame's system; tests may call it directly).
    void Step(float deltaTime);
    size_t size() const { return animations_.size(); }

private:
    Scene& scene_;
    std::vector<Handle<Animation>> animations_;
};

}  // namespace engine
