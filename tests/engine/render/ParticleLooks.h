/*
 * Each function starts from a default ParticleEmitterDesc and overwrites only the fields its look
 * needs. Whatever it leaves out, such as rate, duration, loop and texture, keeps the emitter's
 * default, so a changed default changes these looks too. The descriptions are returned by value,
 * which lets a test adjust its own copy.
 */
#pragma once
// Four particle looks of a tank battle for the render tests: the values the game's own look files
// (assets/resources/Particle) were made from, so a test of those files can compare with them.
#include "engine/render/ParticleEmitterDesc.h"

namespace particlelooks {

inline engine::ParticleEmitterDesc Explosion() {
    engine::ParticleEmitterDesc d;
    d.burstCount = 40;
    d.lifetime = {0.35f, 0.8f};
    d.speed = {2.5f, 7.0f};
    d.size = {0.6f, 1.4f};
    d.endSizeScale = 1.8f;
    d.startColor = {1.0f, 0.85f, 0.35f, 1.0f};
    d.startColorAlt = {1.0f, 0.45f, 0.1f, 1.0f};
    d.endColor = {0.6f, 0.15f, 0.05f, 0.0f};
    // A positive y makes this gravity push upwards, so the fireball rises; the smoke does the same
    // more gently.
    d.gravity = {0, 2.0f, 0};
    d.drag = 3.0f;
    d.radius = 0.3f;
    d.blend = engine::BlendMode::Additive;
    return d;
}

inline engine::ParticleEmitterDesc Sparks() {
    engine::ParticleEmitterDesc d;
    d.burstCount = 24;
    d.lifetime = {0.2f, 0.5f};
    d.speed = {5.0f, 12.0f};
    d.size = {0.08f, 0.16f};
    d.endSizeScale = 0.5f;
    d.startColor = {1.0f, 0.95f, 0.6f, 1.0f};
    d.startColorAlt = {1.0f, 0.7f, 0.25f, 1.0f};
    // Alpha 0 at the end, as in the other looks, so particles fade out instead of vanishing
    // abruptly.
    d.endColor = {1.0f, 0.4f, 0.1f, 0.0f};
    d.gravity = {0, -14.0f, 0};
    d.coneAngle = 70.0f;
    d.blend = engine::BlendMode::Additive;
    return d;
}

inline engine::ParticleEmitterDesc Smoke() {
    engine::ParticleEmitterDesc d;
    d.burstCount = 14;
    d.lifetime = {1.0f, 1.8f};
    d.speed = {0.6f, 1.8f};
    d.size = {0.8f, 1.4f};
    d.endSizeScale = 2.5f;
    d.startColor = {0.45f, 0.45f, 0.45f, 0.65f};
    d.startColorAlt = {0.3f, 0.3f, 0.32f, 0.6f};
    d.endColor = {0.6f, 0.6f, 0.62f, 0.0f};
    d.gravity = {0, 1.2f, 0};
    d.drag = 1.2f;
    d.radius = 0.4f;
    d.coneAngle = 60.0f;
    // The one look here that isn't additive. The effect geometry test relies on this to get a
    // batch that needs sorting.
    d.blend = engine::BlendMode::Alpha;
    return d;
}

inline engine::ParticleEmitterDesc MuzzleFlash() {
    engine::ParticleEmitterDesc d;
    d.burstCount = 8;
    d.lifetime = {0.06f, 0.12f};
    d.speed = {1.0f, 4.0f};
    d.size = {0.3f, 0.6f};
    d.endSizeScale = 1.4f;
    d.startColor = {1.0f, 0.95f, 0.7f, 1.0f};
    d.startColorAlt = {1.0f, 0.7f, 0.3f, 1.0f};
    // Gravity, drag and radius are left at their defaults here.
    d.endColor = {1.0f, 0.5f, 0.1f, 0.0f};
    d.coneAngle = 20.0f;
    d.blend = engine::BlendMode::Additive;
    return d;
}

}  // namespace particlelooks
