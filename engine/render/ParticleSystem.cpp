/*
 * Plays a particle effect for a game object by giving the render world a scaled copy of a look.
 * Play finds the preset, scales it and adds a simulation; Update moves the emitter while it emits
 * and, once the world has dropped the finished effect, may destroy the object. sync_ is set only
 * while enabled, and played_ separates an effect that has ended from one that never started.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/RenderSync.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

void ParticleSystem::Reflect(FieldVisitor& v) {
    v.Field("preset", preset);
    v.Field("sizeScale", sizeScale);
    v.Field("countScale", countScale);
    v.Field("playOnEnable", playOnEnable);
    v.Field("destroyWhenDone", destroyWhenDone);
    v.Field("loop", loop);
}

void ParticleSystem::OnEnable() {
    sync_ = &gameObject()->scene()->Service<RenderSync>();
    played_ = false;
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    if (sync_) sync_->world().RemoveParticles(handle_);
    handle_ = {};
    sync_ = nullptr;
    // An effect switched off with what it sits on (a pooled unit going back) has had its turn: it
    // must not play again when that object is spawned anew.
    if (played_ && destroyWhenDone && !destroyQueued_) {
        // Never reset, so OnDisable and Update together ask for the destruction only once.
        destroyQueued_ = true;
        gameObject()->scene()->Destroy(gameObject());
    }
    played_ = false;
}

void ParticleSystem::Play() {
    if (!sync_) return;
    std::string error;
    const ParticleEmitterDesc* look = gameObject()->scene()->Service<ParticlePresets>().Find(preset, error);
    if (!look) {
        Log::Error("ParticleSystem on \"" + name() + "\": preset \"" + preset + "\": " + error);
        return;
    }
    // Scaled as a copy, because the stored look is shared by every effect in the scene that uses
    // this preset.
    ParticleEmitterDesc d = *look;
    d.size.min *= sizeScale;
    d.size.max *= sizeScale;
    d.speed.min *= sizeScale;
    d.speed.max *= sizeScale;
    d.radius *= sizeScale;
    // Rounds to the nearest whole particle, halves away from zero: a burst of 5 at countScale 0.5
    // is 2.5 and becomes 3.
    d.burstCount = static_cast<int>(std::lround(float(d.burstCount) * countScale));
    d.rate *= countScale;
    if (loop) d.loop = true;
    // Update reads a missing simulation as the end of the effect, so the world has to drop it
    // whatever the look says.
    d.removeWhenDone = true;
    // Playing again replaces the earlier effect, along with its live particles.
    sync_->world().RemoveParticles(handle_);
    // Each play draws its own particles; the seed comes from the object so runs repeat.
    const uint32_t seed = static_cast<uint32_t>(instanceId() * 2654435761u) + ++plays_;
    handle_ = sync_->world().AddParticles(d, transform()->position(), transform()->rotation(), seed);
    played_ = true;
}

void ParticleSystem::Stop() {
    if (!sync_) return;
    if (ParticleSystemSim* sim = sync_->world().particles(handle_)) sim->Stop();
}

bool ParticleSystem::isPlaying() const {
    if (!sync_) return false;
    const ParticleSystemSim* sim = sync_->world().particleSystems().Get(handle_);
    return sim && sim->alive();
}

void ParticleSystem::Update() {
    if (!sync_ || !played_) return;
    ParticleSystemSim* sim = sync_->world().particles(handle_);
    if (sim) {
        // Only new births use the pose, so it no longer matters once emission has ended.
        if (sim->emitting()) sim->SetPose(transform()->position(), transform()->rotation());
        return;
    }
    // The world dropped the finished effect.
    played_ = false;
    if (destroyWhenDone && !destroyQueued_) {
        destroyQueued_ = true;
        gameObject()->scene()->Destroy(gameObject());
    }
}

}  // namespace engine
