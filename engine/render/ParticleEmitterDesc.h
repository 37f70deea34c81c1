#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Material.h"

namespace engine {

// An inclusive range a particle's value is drawn from.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;
};

// What a particle effect emits: a burst at start, optionally a steady stream, and how each
// particle moves, grows and fades. Directions are drawn in a cone around the emitter's +z
// (coneAngle 180 = every direction). The game's looks are data (ParticlePresets).
struct ParticleEmitterDesc {
    int burstCount = 20;
    float rate = 0.0f;      // particles per second after the burst
    float duration = 0.0f;  // seconds of steady emission (ignored when rate is 0)
    bool loop = false;      // keep emitting until stopped
    FloatRange lifetime{0.4f, 0.8f};
    FloatRange speed{2.0f, 6.0f};
    FloatRange size{0.2f, 0.5f};  // diameter in world units at birth
    float endSizeScale = 1.5f;    // size at death relative to birth
    Color startColor = Color::white();
    Color startColorAlt = Color::white();  // each particle starts somewhere between the two
    Color endColor{1, 1, 1, 0};
    Vector3 gravity;    // acceleration, world units / s²
    float drag = 0.0f;  // fraction of speed lost per second
    float coneAngle = 180.0f;
    float radius = 0.0f;  // particles are born inside a sphere of this radius
    BlendMode blend = BlendMode::Additive;
    std::string texture;         // empty: a soft round dot
    bool removeWhenDone = true;  // the render world drops the effect once it has finished
};

}  // namespace engine
