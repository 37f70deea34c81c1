#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {
class Toggle;
}

namespace ironlane {

// The sound settings panel: a switch for the sound effects and one for the music. Each switch sets
// its mixer's level and is remembered in the stored settings ("sfx_mute", "bgm_mute": 1 = on,
// 0 = off, despite the names). The stored positions are applied at the panel's first frame.
class Sound_Music_state : public engine::Behaviour {
    ENGINE_COMPONENT(Sound_Music_state)
public:
    static constexpr float kSfxOnDb = 4.0f;
    static constexpr float kMusicOnDb = -2.0f;
    static constexpr float kOffDb = -80.0f;

    engine::Toggle* tog_sfx = nullptr;    // on = sound effects audible
    engine::Toggle* tog_music = nullptr;  // on = music audible

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnSfxChanged(bool on);
    void OnMusicChanged(bool on);
};

}  // namespace ironlane
