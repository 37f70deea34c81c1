#pragma once
#include "engine/scene/Behaviour.h"

namespace engine {
class AudioSource;
}

namespace ironlane {

// A pooled sound-effect object: picks its pitch once when first made and returns itself to the
// sound pool "au" when its sound has ended.
class SFXCtrl : public engine::Behaviour {
    ENGINE_COMPONENT(SFXCtrl)
public:
    void Awake() override;
    void Update() override;

private:
    engine::AudioSource* source_ = nullptr;
};

}  // namespace ironlane
