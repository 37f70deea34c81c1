#pragma once
#include "engine/scene/Scene.h"

namespace engine {

// Hands the audio over once per frame of a scene, at the end of the frame after rendering:
// the global AudioSystem advances its play heads by the frame's real time and submits the
// mixer snapshot. Made on first use by Scene::Service (the first source switched on does it).
class AudioSceneHook : public SceneService {
public:
    // After the renderer's end-of-frame work.
    static constexpr int kOrder = 1000;

    explicit AudioSceneHook(Scene& scene);
};

}  // namespace engine
