#include "engine/audio/AudioSceneHook.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioSceneHook::AudioSceneHook(Scene& scene) {
    Scene* s = &scene;
    scene.AddSystem(FramePhase::EndOfFrame, kOrder, [s] {
        // With several scenes alive, only the one the game runs in moves the sound on.
        if (Scene::current() && Scene::current() != s) return;
        AudioSystem::instance().Update(s->time().unscaledDeltaTime());
    });
}

}  // namespace engine
