/*
 * Fills a RenderWorld with primitive instances, runs MeshBatcher::Build and checks how they are
 * grouped, ordered, packed and culled. The batches are ranges in one shared instance array, so the
 * culling tests reach an instance through its batch's firstInstance. Build optionally takes the
 * camera's volume and the sun's, and these decide both which instances survive and which batch
 * they join. BoundingRadius is checked separately, against the real vertices of every primitive.
 */
#include "engine/render/MeshBatcher.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/PrimitiveMesh.h"

namespace engine {
namespace {

// The defaults describe an untextured opaque shadow caster, so a test spells out only what makes
// its instance differ. The pose is left for the caller to set.
MeshInstance Make(PrimitiveKind kind, const char* texture = "", BlendMode blend = BlendMode::Opaque,
                  bool cast = true) {
    MeshInstance m;
    m.kind = kind;
    m.material.texture = texture;
    m.material.blend = blend;
    m.castShadows = cast;
    return m;
}

TEST(MeshBatcherTest, OneBatchPerPrimitiveTextureAndBlendWithOpaqueCastersFirst) {
    RenderWorld w;
    // Added first but expected in the last batch, which shows that blending decides the order and
    // not insertion.
    w.AddMesh(Make(PrimitiveKind::Box, "", BlendMode::Alpha));
    // Odd i gives a box and even i a cylinder, 25 of each, interleaved so that grouping has work
    // to do.
    for (int i = 0; i < 50; ++i) w.AddMesh(Make(i % 2 ? PrimitiveKind::Box : PrimitiveKind::Cylinder));
    w.AddMesh(Make(PrimitiveKind::Box, "crate.png"));
    w.AddMesh(Make(PrimitiveKind::Plane, "", BlendMode::Opaque, false));
    MeshInstance hidden = Make(PrimitiveKind::Sphere);
    hidden.visible = false;
    w.AddMesh(hidden);

    MeshBatcher b;
    b.Build(w);
    // The five are plain boxes, the crate box, cylinders, the non-casting plane and the alpha box.
    // Their instances add up to 25 + 1 + 25 + 1 + 1 = 53; the hidden sphere adds neither a batch
    // nor an instance.
    ASSERT_EQ(b.batches().size(), 5u);
    EXPECT_EQ(b.instances().size(), 53u);
    const auto& batches = b.batches();
    EXPECT_EQ(batches[0].kind, PrimitiveKind::Box);
    EXPECT_EQ(batches[0].instanceCount, 25u);
    EXPECT_EQ(batches[1].texture, "crate.png");
    EXPECT_EQ(batches[2].kind, PrimitiveKind::Cylinder);
    EXPECT_FALSE(batches[3].castShadows);
    EXPECT_EQ(batches[4].blend, BlendMode::Alpha);
    // Running total of the counts so far: the batches must start at 0, 25, 26, 51 and 52, with no
    // gap or overlap.
    uint32_t next = 0;
    for (const MeshBatch& batch : batches) {
        EXPECT_EQ(batch.firstInstance, next) << "batches tile the instance array";
        next += batch.instanceCount;
    }
}

TEST(MeshBatcherTest, InstanceDataCarriesPoseColourAndTheUnlitFlag) {
    RenderWorld w;
    MeshInstance m = Make(PrimitiveKind::Box, "", BlendMode::Alpha);
    m.world = Matrix4::Translate({1, 2, 3});
    m.material.color = {0.2f, 0.4f, 0.6f, 0.5f};
    m.material.emissive = {0.1f, 0, 0, 1};
    m.material.unlit = true;
    w.AddMesh(m);
    MeshInstance opaque = Make(PrimitiveKind::Box);
    opaque.material.color.a = 0.3f;
    w.AddMesh(opaque);
    MeshBatcher b;
    b.Build(w);
    // The opaque box was added second but comes first in the array, because opaque batches precede
    // blended ones.
    const MeshGpuInstance& solid = b.instances()[0];
    EXPECT_FLOAT_EQ(solid.color[3], 1.0f) << "opaque materials ignore alpha";
    const MeshGpuInstance& g = b.instances()[1];
    // The matrix is stored column by column, so elements 12 to 14 hold the translation (1, 2, 3).
    EXPECT_FLOAT_EQ(g.model[12], 1.0f);
    EXPECT_FLOAT_EQ(g.model[14], 3.0f);
    EXPECT_FLOAT_EQ(g.color[3], 0.5f);
    EXPECT_FLOAT_EQ(g.emissive[0], 0.1f);
    EXPECT_FLOAT_EQ(g.emissive[3], 1.0f);
}

TEST(MeshBatcherTest, BoundingRadiusHoldsEveryVertexUnderAPose) {
    // Under a stretched pose the sphere must hold the shape; under an even scale it is tight.
    struct Pose {
        Matrix4 m;
        // Largest allowed ratio of the radius to the true extent. The huge value switches the
        // upper check off for the uneven scale, where a sphere may overshoot.
        float slack;
    } poses[] = {{Matrix4::TRS({3, -1, 2}, Quaternion::Euler(30, 45, 10), {0.2f, 1.5f, 0.7f}), 1e9f},
                 {Matrix4::TRS({-4, 2, 9}, Quaternion::Euler(-20, 75, 40), {2.5f, 2.5f, 2.5f}), 1.001f}};
    for (const Pose& pose : poses) {
        for (int k = 0; k < kPrimitiveKindCount; ++k) {
            MeshInstance m = Make(static_cast<PrimitiveKind>(k));
            m.world = pose.m;
            float radius = MeshBatcher::BoundingRadius(m);
            float farthest = 0.0f;
            // The true extent, measured from the pose's translation: the bounding sphere is
            // centred there, so the distance must be taken from that point and not from the world
            // origin.
            for (const MeshVertex& v : PrimitiveMesh::Build(m.kind).vertices)
                farthest = std::max(farthest,
                                    (pose.m.MultiplyPoint3x4(v.position) - pose.m.translation()).magnitude());
            EXPECT_GE(radius, farthest) << "kind " << k;
            EXPECT_LE(radius, farthest * pose.slack) << "kind " << k;
        }
    }
}

// The camera at the origin looks along +z; the sun's box covers x in [-5, 5] around the axis.
struct CullingFixture : ::testing::Test {
    RenderWorld w;
    ClipVolume view{Matrix4::Perspective(60, 1, 0.5f, 100)};
    // The eye sits at z = -100 and sees 200 deep, so the box spans z from -100 to 100 and takes in
    // objects on both sides of the camera.
    ClipVolume sunBox{Matrix4::Orthographic(-5, 5, -50, 50, 0, 200) *
                      Matrix4::View({0, 0, -100}, Quaternion::identity())};

    void Add(Vector3 at, bool cast = true, BlendMode blend = BlendMode::Opaque) {
        MeshInstance m = Make(PrimitiveKind::Box, "", blend, cast);
        m.world = Matrix4::Translate(at);
        w.AddMesh(m);
    }
};

TEST_F(CullingFixture, CastersTheCameraMissesGoOnlyToTheShadowMap) {
    Add({0, 0, 10});          // seen, in the sun's box
    Add({0, 0, -10});         // behind the camera, in the sun's box
    Add({20, 0, 50});         // seen (the frustum is 57 wide there), outside the sun's box
    Add({40, 0, -10});        // neither
    Add({0, 0, -10}, false);  // not a caster, unseen
    // Inside the sun's box and flagged as a caster, yet dropped: a blended instance the camera
    // misses is not kept for the shadow map.
    Add({0, 0, -10}, true, BlendMode::Alpha);
    Add({0, 1, 20}, true, BlendMode::Alpha);

    MeshBatcher b;
    b.Build(w, &view, &sunBox);
    const auto& batches = b.batches();
    // Four of the seven survive, each in its own batch: seen caster, unseen caster, seen opaque
    // outside the sun's box, seen blended. All but the last share kind, texture and blend, so
    // castShadows and inView must also split batches.
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(b.instances().size(), 4u);
    EXPECT_TRUE(batches[0].castShadows && batches[0].inView);
    EXPECT_FLOAT_EQ(b.instances()[batches[0].firstInstance].model[14], 10.0f);
    EXPECT_TRUE(batches[1].castShadows && !batches[1].inView);
    EXPECT_FLOAT_EQ(b.instances()[batches[1].firstInstance].model[14], -10.0f);
    // This instance was added with castShadows set, so the batch's flag reflects the result of
    // culling and not just the instance's own setting.
    EXPECT_TRUE(!batches[2].castShadows && batches[2].inView) << "outside the sun's box it casts nothing";
    EXPECT_FLOAT_EQ(b.instances()[batches[2].firstInstance].model[12], 20.0f);
    EXPECT_EQ(batches[3].blend, BlendMode::Alpha);
    EXPECT_EQ(batches[3].instanceCount, 1u);

    b.Build(w, &view, nullptr);
    // With no sun volume the two visible opaque boxes no longer differ and merge into one batch;
    // the visible alpha box makes the second.
    ASSERT_EQ(b.batches().size(), 2u) << "without shadows only what the camera sees is kept";
    EXPECT_EQ(b.instances().size(), 3u);
    for (const MeshBatch& batch : b.batches()) EXPECT_TRUE(batch.inView);

    b.Build(w);
    EXPECT_EQ(b.instances().size(), 7u) << "no volumes, no culling";
}

}  // namespace
}  // namespace engine
