#pragma once
#include "engine/audio/LowPassBiquad.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// Low-passes the AudioSource on the same object while both are on. The cutoff runs from 10 to
// 22000 Hz; at 22000 Hz the sound passes unchanged.
class LowPassFilter : public Behaviour {
    ENGINE_COMPONENT(LowPassFilter)
public:
    void Reflect(FieldVisitor& v) override;

    float cutoffFrequency() const { return cutoffFrequency_; }
    void SetCutoffFrequency(float hz);

private:
    float cutoffFrequency_ = LowPassBiquad::kMaxCutoff;
};

}  // namespace engine
