/*
 * Simulates one particle effect on the CPU. The constructor emits the burst; each Step then moves
 * and ages the live particles, removes the expired ones and emits what the steady rate has earned.
 * All randomness comes from one state advanced in a fixed order, so changing the order of the
 * draws changes the look of every seed.
 */
#include "engine/render/ParticleSystemSim.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Xorshift never leaves zero, so a zero seed is swapped for a nonzero constant.
ParticleSystemSim::ParticleSystemSim(const ParticleEmitterDesc& desc, Vector3 position, Quaternion rotation,
                                     uint32_t seed)
    : desc_(desc), position_(position), rotation_(rotation), state_(seed ? seed : 0x9e3779b9u) {
    emitting_ = desc_.rate > 0.0f && (desc_.loop || desc_.duration > 0.0f);
    particles_.reserve(static_cast<size_t>(std::max(desc_.burstCount, 0)));
    Emit(desc_.burstCount);
}

void ParticleSystemSim::SetPose(Vector3 position, Quaternion rotation) {
    position_ = position;
    rotation_ = rotation;
}

float ParticleSystemSim::Random01() {
    // xorshift32: visual variety only, kept apart from the game's seeded generator.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The shift leaves 24 bits, which a float holds exactly; 0 to 16777215 maps onto 0 to 1 with
    // both ends included.
    return float(state_ >> 8) * (1.0f / 16777215.0f);
}

Vector3 ParticleSystemSim::RandomDirection() {
    // Uniform over the spherical cap of half-angle coneAngle around +z.
    float cosMax = std::cos(Mathf::Clamp(desc_.coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Equal steps in z cover equal areas of a sphere, so a linear draw is uniform. A coneAngle of
    // 90 gives cosMax 0 and the forward half; 180 gives -1 and the full sphere.
    float z = 1.0f - Random01() * (1.0f - cosMax);
    float phi = Random01() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return rotation_ * Vector3{r * std::cos(phi), r * std::sin(phi), z};
}

void ParticleSystemSim::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        Particle p;
        Vector3 dir = RandomDirection();
        p.position = position_ + dir * (desc_.radius * Random01());
        p.velocity = dir * RandomIn(desc_.speed);
        // ColorOf and SizeOf divide by the lifetime, so it is kept above zero.
        p.lifetime = std::max(1e-3f, RandomIn(desc_.lifetime));
        p.size = RandomIn(desc_.size);
        p.color = Color::Lerp(desc_.startColor, desc_.startColorAlt, Random01());
        particles_.push_back(p);
    }
}

void ParticleSystemSim::Step(float dt) {
    if (dt <= 0.0f) return;
    // Clamped so that a long step stops a particle instead of reversing it: drag 3 with dt 0.5
    // gives -0.5, taken as 0.
    float dragFactor = std::max(0.0f, 1.0f - desc_.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + desc_.gravity * dt) * dragFactor;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (!emitting_) return;
    time_ += dt;
    if (!desc_.loop && time_ >= desc_.duration) emitting_ = false;
    // The fraction carries over between steps: at rate 30 and dt 0.02 the debt is 0.6 and emits
    // none, then 1.2 emits one and keeps 0.2.
    emitDebt_ += desc_.rate * dt;
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= float(n);
    Emit(n);
}

Color ParticleSystemSim::ColorOf(const Particle& p) const {
    return Color::Lerp(p.color, desc_.endColor, p.age / p.lifetime);
}

float ParticleSystemSim::SizeOf(const Particle& p) const {
    return p.size * Mathf::LerpUnclamped(1.0f, desc_.endSizeScale, Mathf::Clamp01(p.age / p.lifetime));
}

}  // namespace engine
