#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/render/ParticleEmitterDesc.h"

namespace engine {

// One live particle of an effect, in world space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;  // at birth
    Color color;        // at birth
};

// A CPU particle effect: emits its burst when created, then streams (if it has a rate) and
// moves, ages and retires particles on each Step. Deterministic for a given seed, so it can be
// stepped headless in tests and replays.
class ParticleSystemSim {
public:
    ParticleSystemSim(const ParticleEmitterDesc& desc, Vector3 position, Quaternion rotation,
                      uint32_t seed = 1);

    void Step(float dt);
    // Stops emitting; live particles play out.
    void Stop() { emitting_ = false; }
    // Moves the emitter (a stream that follows an object); particles already born stay put.
    void SetPose(Vector3 position, Quaternion rotation);

    bool emitting() const { return emitting_; }
    // True while the effect still emits or shows a particle.
    bool alive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    const ParticleEmitterDesc& desc() const { return desc_; }

    // The particle's current colour and diameter (they change over its life).
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

private:
    void Emit(int count);
    float Random01();
    float RandomIn(FloatRange r) { return r.min + (r.max - r.min) * Random01(); }
    Vector3 RandomDirection();

    ParticleEmitterDesc desc_;
    Vector3 position_;
    Quaternion rotation_;
    uint32_t state_;
    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool emitting_;
};

}  // namespace engine
