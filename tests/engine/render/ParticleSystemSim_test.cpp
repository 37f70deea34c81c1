/*
 * Runs particle effects without a renderer: each test fills or borrows a ParticleEmitterDesc,
 * builds a ParticleSystemSim from it and reads the particles back. A burst is there as soon as the
 * constructor returns. After that, time moves only through Step, so a test chooses the exact age
 * at which it looks.
 */
#include "engine/render/ParticleSystemSim.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ParticleLooks.h"

namespace engine {
namespace {

TEST(ParticleSystemSimTest, BurstsAtOnceThenAgesOutWithinTheLongestLifetime) {
    ParticleEmitterDesc d = particlelooks::Explosion();
    ParticleSystemSim sim(d, {1, 2, 3}, {}, 5);
    EXPECT_EQ(int(sim.particles().size()), d.burstCount);
    for (const Particle& p : sim.particles())
        EXPECT_LE(Vector3::Distance(p.position, {1, 2, 3}), d.radius + 1e-4f);
    float t = 0.0f;
    // The 10 second cap ends the loop even if the effect never does.
    while (sim.alive() && t < 10.0f) {
        sim.Step(1.0f / 60.0f);
        t += 1.0f / 60.0f;
    }
    EXPECT_FALSE(sim.alive());
    // Particles age in whole steps, so the end may come a little late; 1/30 s allows two steps.
    EXPECT_LE(t, d.lifetime.max + 1.0f / 30.0f);
}

TEST(ParticleSystemSimTest, SameSeedSameEffect) {
    ParticleEmitterDesc d = particlelooks::Sparks();
    ParticleSystemSim a(d, {}, {}, 42), b(d, {}, {}, 42), c(d, {}, {}, 43);
    for (int i = 0; i < 10; ++i) {
        a.Step(0.016f);
        b.Step(0.016f);
        c.Step(0.016f);
    }
    ASSERT_EQ(a.particles().size(), b.particles().size());
    for (size_t i = 0; i < a.particles().size(); ++i)
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    EXPECT_NE(a.particles()[0].position, c.particles()[0].position);
}

TEST(ParticleSystemSimTest, DirectionsStayInTheConeAroundTheEmittersForward) {
    ParticleEmitterDesc d;
    d.burstCount = 200;
    d.coneAngle = 20.0f;
    d.speed = {1, 1};
    Quaternion up = Quaternion::Euler(-90, 0, 0);  // +z turned to +y
    ParticleSystemSim sim(d, {}, up, 3);
    // Read before any Step, so the velocities are still the ones given at emission.
    for (const Particle& p : sim.particles())
        EXPECT_LE(Vector3::Angle(p.velocity, Vector3::up()), 20.0f + 1e-3f);
}

TEST(ParticleSystemSimTest, GravityDragAndFadeShapeEachParticle) {
    ParticleEmitterDesc d;
    d.burstCount = 1;
    d.speed = {0, 0};
    d.lifetime = {1, 1};
    d.gravity = {0, -10, 0};
    d.startColor = d.startColorAlt = {1, 0, 0, 1};
    d.endColor = {0, 0, 1, 0};
    d.size = {2, 2};
    d.endSizeScale = 0.5f;
    ParticleSystemSim sim(d, {}, {});
    sim.Step(0.5f);
    const Particle& p = sim.particles()[0];
    EXPECT_LT(p.velocity.y, -4.9f);
    EXPECT_LT(p.position.y, 0.0f);
    // At age 0.5 of a 1 s lifetime, red (1, 0, 0, 1) and blue (0, 0, 1, 0) mix to (0.5, 0, 0.5,
    // 0.5); the size scale is halfway from 1 to 0.5, so 2 · 0.75 = 1.5.
    EXPECT_EQ(sim.ColorOf(p), Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sim.SizeOf(p), 1.5f);
}

TEST(ParticleSystemSimTest, LoopingStreamEmitsUntilStopped) {
    ParticleEmitterDesc d = particlelooks::Smoke();
    d.burstCount = 0;
    d.rate = 60.0f;
    d.loop = true;
    ParticleSystemSim sim(d, {}, {});
    for (int i = 0; i < 60; ++i) sim.Step(1.0f / 60.0f);
    // One second at 60 per second emits about 60; the lower bound leaves room for rounding and
    // early deaths.
    EXPECT_GT(sim.particles().size(), 40u);
    sim.Stop();
    for (int i = 0; i < 300 && sim.alive(); ++i) sim.Step(1.0f / 60.0f);
    EXPECT_FALSE(sim.alive());
}

}  // namespace
}  // namespace engine
