#include "engine/render/RenderWorld.h"

#include <gtest/gtest.h>

#include "ParticleLooks.h"

namespace engine {
namespace {

TEST(RenderWorldTest, RemovedHandlesStayEmptyAfterTheirSlotIsReused) {
    RenderWorld w;
    MeshHandle a = w.AddMesh({});
    ASSERT_NE(w.mesh(a), nullptr);
    EXPECT_TRUE(w.RemoveMesh(a));
    EXPECT_EQ(w.mesh(a), nullptr);
    EXPECT_FALSE(w.RemoveMesh(a));
    EXPECT_FALSE(w.SetMeshTransform(a, Matrix4::Translate({1, 0, 0})));

    MeshHandle b = w.AddMesh({});
    EXPECT_EQ(b.slot, a.slot) << "the slot is reused";
    EXPECT_EQ(w.mesh(a), nullptr) << "but the old handle does not reach the new entry";
    EXPECT_TRUE(w.SetMeshTransform(b, Matrix4::Translate({1, 0, 0})));
    EXPECT_EQ(w.mesh(b)->world.translation(), Vector3(1, 0, 0));
    EXPECT_EQ(w.mesh(MeshHandle{}), nullptr);
    EXPECT_EQ(w.meshes().size(), 1u);
}

TEST(RenderWorldTest, FinishedEffectsAreDroppedUnlessTheyAskToStay) {
    RenderWorld w;
    ParticleEmitterDesc quick = particlelooks::MuzzleFlash();
    ParticleEmitterDesc kept = quick;
    kept.removeWhenDone = false;
    ParticleHandle gone = w.AddParticles(quick, {}, {});
    ParticleHandle stays = w.AddParticles(kept, {}, {});
    for (int i = 0; i < 30; ++i) w.StepParticles(1.0f / 60.0f);
    EXPECT_EQ(w.particles(gone), nullptr);
    ASSERT_NE(w.particles(stays), nullptr);
    EXPECT_FALSE(w.particles(stays)->alive());
}

TEST(TrailTest, LaysPointsOnlyWhenTheHeadHasMovedFarEnough) {
    Trail t;
    t.minVertexDistance = 0.5f;
    t.lifetime = 1.0f;
    t.AddPoint({0, 0, 0}, 0.0f);
    t.AddPoint({0, 0, 0.1f}, 0.1f);
    t.AddPoint({0, 0, 0.2f}, 0.2f);  // still near the laid point: the head follows
    ASSERT_EQ(t.points.size(), 2u);
    EXPECT_EQ(t.points.back().position, Vector3(0, 0, 0.2f));
    t.AddPoint({0, 0, 0.8f}, 0.3f);
    EXPECT_EQ(t.points.size(), 3u);

    t.Expire(1.05f);  // the first point (t = 0) is older than the lifetime
    ASSERT_EQ(t.points.size(), 2u);
    EXPECT_FLOAT_EQ(t.points.front().time, 0.2f);
    t.Expire(10.0f);
    EXPECT_TRUE(t.points.empty());
}

// A shot going back to its pool removes its ribbon, and the next shot's ribbon takes the storage:
// it must start empty (no streak from where the last shot died) with its room already there.
TEST(TrailTest, ARibbonOnTheStorageOfAGoneOneStartsEmpty) {
    RenderWorld w;
    TrailHandle first = w.AddTrail(Trail{});
    for (int i = 0; i < 40; ++i) w.trail(first)->AddPoint({0, 0, float(i)}, float(i) * 0.01f);
    ASSERT_EQ(w.trail(first)->points.size(), 40u);
    w.RemoveTrail(first);
    const size_t spares = Trail::spareStorages();

    TrailHandle next = w.AddTrail(Trail{});
    Trail* t = w.trail(next);
    t->AddPoint({5, 0, 0}, 1.0f);
    ASSERT_EQ(t->points.size(), 1u);
    EXPECT_EQ(t->points[0].position, Vector3(5, 0, 0));
    EXPECT_GE(t->points.capacity(), Trail::kInitialPoints);
#ifndef IRONLANE_POOL_PLAIN_NEW
    EXPECT_EQ(Trail::spareStorages(), spares - 1) << "the gone ribbon's storage was taken";
    EXPECT_GE(t->points.capacity(), 40u);
#else
    EXPECT_EQ(Trail::spareStorages(), spares);  // sanitizer builds keep none
#endif
}

}  // namespace
}  // namespace engine
