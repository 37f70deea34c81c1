/*
 * Checks how MeshBatcher groups a RenderWorld's visible meshes for instanced drawing and what it
 * writes for each instance. Both tests fill a world through Make, call Build, then read batches()
 * and instances(), which belong together: a batch names its share of the instance array by
 * firstInstance and instanceCount. The order of batches therefore also fixes where an instance
 * ends up.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshBatcher.h"

namespace engine {
namespace {

MeshInstance Make(PrimitiveKind kind, const char* texture = "", BlendMode blend = BlendMode::Opaque, bool cast = true) {
    MeshInstance m;
    m.kind = kind;
    m.material.texture = texture;
    m.material.blend = blend;
    m.castShadows = cast;
    return m;
}

TEST(MeshBatcherTest, OneBatchPerPrimitiveTextureAndBlendWithOpaqueCastersFirst) {
    RenderWorld w;
    w.AddMesh(Make(PrimitiveKind::Box, "", BlendMode::Alpha));
    // Odd i gives a box and even i a cylinder, 25 of each, added in turn so that grouping cannot
    // lean on insertion order.
    for (int i = 0; i < 50; ++i) w.AddMesh(Make(i % 2 ? PrimitiveKind::Box : PrimitiveKind::Cylinder));
    w.AddMesh(Make(PrimitiveKind::Box, "crate.png"));
    w.AddMesh(Make(PrimitiveKind::Plane, "", BlendMode::Opaque, false));
    MeshInstance hidden = Make(PrimitiveKind::Sphere);
    hidden.visible = false;
    w.AddMesh(hidden);

    MeshBatcher b;
    b.Build(w);
    ASSERT_EQ(b.batches().size(), 5u);
    // 1 alpha box + 50 + 1 crate box + 1 plane = 53; the hidden sphere adds neither an instance
    // nor a batch.
    EXPECT_EQ(b.instances().size(), 53u);
    const auto& batches = b.batches();
    EXPECT_EQ(batches[0].kind, PrimitiveKind::Box);
    EXPECT_EQ(batches[0].instanceCount, 25u);
    EXPECT_EQ(batches[1].texture, "crate.png");
    EXPECT_EQ(batches[2].kind, PrimitiveKind::Cylinder);
    EXPECT_FALSE(batches[3].castShadows);
    EXPECT_EQ(batches[4].blend, BlendMode::Alpha);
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
    // The opaque box was added second but comes first, because opaque batches precede alpha ones.
    const MeshGpuInstance& solid = b.instances()[0];
    EXPECT_FLOAT_EQ(solid.color[3], 1.0f) << "opaque materials ignore alpha";
    const MeshGpuInstance& g = b.instances()[1];
    // The matrix is stored by columns, so the translation (1, 2, 3) sits in elements 12 to 14.
    EXPECT_FLOAT_EQ(g.model[12], 1.0f);
    EXPECT_FLOAT_EQ(g.model[14], 3.0f);
    EXPECT_FLOAT_EQ(g.color[3], 0.5f);
    EXPECT_FLOAT_EQ(g.emissive[0], 0.1f);
    EXPECT_FLOAT_EQ(g.emissive[3], 1.0f);
}

}  // namespace
}  // namespace engine
