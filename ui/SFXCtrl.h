#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {
class AudioSource;
}

namespace ironlane {

// A pooled sound-effect object: picks its pitch once when first made (a reused object keeps it)
// and returns itself to the sound pool "au" when its sound has ended.
class SFXCtrl : public engine::Behaviour {
    ENGINE_COMPONENT(SFXCtrl)
public:
    static constexpr float kMinPitch = 0.8f;
    static constexpr float kMaxPitch = 1.3f;

    engine::AudioSource* audio = nullptr;  // the object's own source, which plays when it is switched on

    void Awake() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace ironlane
