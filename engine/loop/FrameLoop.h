#pragma once
#include "engine/scene/Scene.h"

namespace engine {

// Runs one frame of a scene in the engine's fixed order:
//   input → Start → fixed steps (FixedUpdate → physics and trigger hooks → fixed-step tasks)
//   → UI events → Update → frame tasks → tweens, animations, pool timers → LateUpdate
//   → deferred destruction → rendering and audio hand-over.
class FrameLoop {
public:
    explicit FrameLoop(Scene& scene) : scene_(scene) {}

    // Advances by `realDeltaSeconds` of real time.
    void RunFrame(double realDeltaSeconds);

    Scene& scene() { return scene_; }

private:
    Scene& scene_;
};

}  // namespace engine
