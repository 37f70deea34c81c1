/*
 * Puts trails, sprites and particles into a RenderWorld, runs EffectGeometry::Build on it and
 * checks the geometry that comes out. Trails and sprites end up in vertices() and are grouped by
 * ribbonBatches(), while particles go to particles() and particleBatches(). The results depend on
 * the world's camera and time, so both are settled before Build.
 */
#include "engine/render/EffectGeometry.h"

#include <gtest/gtest.h>

#include "ParticleLooks.h"

namespace engine {
namespace {

Vector3 Pos(const WorldGpuVertex& v) {
    return {v.x, v.y, v.z};
}

TEST(EffectGeometryTest, TrailRibbonFacesTheCameraAndFadesWithAge) {
    RenderWorld w;
    w.camera().position = {0, 10, 0};
    w.camera().rotation = Quaternion::Euler(90, 0, 0);  // looking straight down
    w.SetTime(1.0f);
    Trail t;
    t.width = 0.4f;
    t.lifetime = 1.0f;
    t.color = {1, 1, 1, 1};
    // Each point carries the time it was laid down. At time 1.0 with a lifetime of 1.0 their ages
    // are 1, 0.5 and 0.
    t.points = {{{0, 0, 0}, 0.0f}, {{0, 0, 1}, 0.5f}, {{0, 0, 2}, 1.0f}};
    w.AddTrail(t);
    EffectGeometry g;
    g.Build(w);
    // Three points give two edge vertices each, and the two stretches between them take two
    // triangles each: 2 × 2 × 3 = 12 indices.
    ASSERT_EQ(g.vertices().size(), 6u);
    EXPECT_EQ(g.indices().size(), 12u);
    for (size_t i = 0; i < 6; i += 2) {
        Vector3 side = Pos(g.vertices()[i + 1]) - Pos(g.vertices()[i]);
        EXPECT_NEAR(side.magnitude(), 0.4f, 1e-4f);
        EXPECT_NEAR(side.y, 0.0f, 1e-4f) << "seen from above the ribbon lies flat";
        EXPECT_NEAR(side.z, 0.0f, 1e-4f) << "and runs across the path";
    }
    EXPECT_EQ(g.vertices()[0].a, 0) << "the oldest point is a lifetime old";
    // Half a lifetime old leaves half the alpha: 0.5 × 255 = 127.5, rounded up.
    EXPECT_EQ(g.vertices()[2].a, 128);
    EXPECT_EQ(g.vertices()[4].a, 255);
    ASSERT_EQ(g.ribbonBatches().size(), 1u);
    EXPECT_EQ(g.ribbonBatches()[0].blend, BlendMode::Additive);
}

TEST(EffectGeometryTest, SpritesBatchByTextureAndBillboardsUseTheCameraAxes) {
    RenderWorld w;
    WorldSprite s;
    s.position = {0, 1, 5};
    s.size = {2, 1};
    s.texture = "icon.png";
    w.AddSprite(s);
    s.billboard = false;
    s.rotation = Quaternion::Euler(0, 90, 0);
    w.AddSprite(s);
    EffectGeometry g;
    g.Build(w);
    ASSERT_EQ(g.vertices().size(), 8u);
    ASSERT_EQ(g.ribbonBatches().size(), 1u);
    // Two quads of six indices share one batch, since the texture matches even though only one is
    // a billboard.
    EXPECT_EQ(g.ribbonBatches()[0].count, 12u);
    // The camera looks along +z, so the billboard spans x; the turned sprite spans z.
    EXPECT_NEAR(g.vertices()[2].x - g.vertices()[0].x, 2.0f, 1e-5f);
    // The absolute value keeps the check independent of which way the 90° turn sends the sprite's
    // x axis.
    EXPECT_NEAR(std::fabs(g.vertices()[6].z - g.vertices()[4].z), 2.0f, 1e-5f);
}

TEST(EffectGeometryTest, SmokeIsSortedFarToNearAndGlowComesLast) {
    RenderWorld w;
    ParticleEmitterDesc smoke = particlelooks::Smoke();
    // More particles over a wider radius than the stock look, so their depths differ enough for
    // the sorting to matter.
    smoke.burstCount = 30;
    smoke.radius = 5.0f;
    // The additive sparks go in before the smoke, so the alpha batch can't come out first just by
    // insertion order.
    w.AddParticles(particlelooks::Sparks(), {0, 0, 10}, {});
    w.AddParticles(smoke, {0, 0, 10}, {});
    EffectGeometry g;
    g.Build(w);
    ASSERT_EQ(g.particleBatches().size(), 2u);
    const EffectBatch& alpha = g.particleBatches()[0];
    EXPECT_EQ(alpha.blend, BlendMode::Alpha);
    EXPECT_EQ(g.particleBatches()[1].blend, BlendMode::Additive);
    // Starts at the second particle because each is compared with the one before it. The camera
    // looks along +z, so a larger z is farther away.
    for (uint32_t i = alpha.first + 1; i < alpha.first + alpha.count; ++i)
        EXPECT_GE(g.particles()[i - 1].z, g.particles()[i].z);
}

}  // namespace
}  // namespace engine
