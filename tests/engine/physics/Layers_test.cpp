/*
 * Tests the table that maps layer numbers to names, and the bit masks built from it. The table is
 * shared by the whole process, so tests that name layer 20 or 21 clear the name again before they
 * end; the first test relies on "Water" being unknown.
 */
#include "engine/physics/Layers.h"

#include <gtest/gtest.h>

#include "engine/physics/NamedLayerMask.h"
#include "support/ProjectLayers.h"

using engine::LayerMask;
using engine::Layers;
using engine::NamedLayerMask;

TEST(Layers, BuiltInAndRegisteredNamesMapBothWays) {
    testsupport::RegisterProjectLayers();
    struct Case {
        const char* name;
        int layer;
    };
    // The first three names are built in; the others come from RegisterProjectLayers, which has to
    // run before the lookups.
    const Case cases[] = {{"Default", 0}, {"Ignore Raycast", 2}, {"UI", 5},
                          {"Player", 8},  {"Enemy", 9},          {"Floor", 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(Layers::LayerToName(c.layer), c.name);
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
    }
    EXPECT_EQ(Layers::NameToLayer("Water"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);  // unnamed layers are not found by the empty name
    EXPECT_EQ(Layers::LayerToName(1), "");
    EXPECT_EQ(Layers::LayerToName(-1), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
}

TEST(Layers, GetMaskSkipsUnknownNames) {
    testsupport::RegisterProjectLayers();
    EXPECT_EQ(Layers::GetMask({"Floor", "Enemy"}).value, (1u << 10) | (1u << 9));
    // Unknown and empty names add no bit, so what remains is layer 8 alone.
    EXPECT_EQ(LayerMask::GetMask({"Player", "NoSuchLayer", ""}).value, 1u << 8);
    EXPECT_EQ(Layers::GetMask({}).value, 0u);
}

TEST(Layers, RegisterNamesALayerAndRejectsOutOfRange) {
    EXPECT_TRUE(Layers::Register(20, "Water"));
    EXPECT_EQ(Layers::NameToLayer("Water"), 20);
    // Registering an empty name frees the layer, after which the old name no longer resolves.
    EXPECT_TRUE(Layers::Register(20, ""));
    EXPECT_EQ(Layers::NameToLayer("Water"), -1);
    EXPECT_FALSE(Layers::Register(32, "Lava"));
    EXPECT_FALSE(Layers::Register(-1, "Lava"));
}

TEST(LayerMask, ContainsOnlyItsLayersAndNothingOutOfRange) {
    LayerMask m = LayerMask::FromLayer(0) | LayerMask::FromLayer(31);
    EXPECT_TRUE(m.Contains(0));
    EXPECT_TRUE(m.Contains(31));
    EXPECT_FALSE(m.Contains(1));
    EXPECT_FALSE(LayerMask::All().Contains(32));
    EXPECT_FALSE(LayerMask::All().Contains(-1));
    // An out-of-range layer must give an empty mask, not a wrapped shift, which would turn 40 into
    // layer 40 - 32 = 8.
    EXPECT_EQ(LayerMask::FromLayer(40).value, 0u);
    EXPECT_FALSE(LayerMask::DefaultRaycastLayers().Contains(Layers::IgnoreRaycast));
    EXPECT_TRUE(LayerMask::DefaultRaycastLayers().Contains(Layers::Default));
}

TEST(NamedLayerMask, FollowsTheTableWhenALayerIsNamedAnew) {
    // Built once, before the name exists, and never rebuilt: mask() has to follow each later
    // change of the table, including the move from layer 20 to 21 and the final removal.
    const NamedLayerMask water("Water");
    EXPECT_EQ(water.mask().value, 0u);  // unknown yet: the empty mask
    ASSERT_TRUE(Layers::Register(20, "Water"));
    EXPECT_EQ(water.mask().value, 1u << 20);
    ASSERT_TRUE(Layers::Register(20, ""));
    ASSERT_TRUE(Layers::Register(21, "Water"));
    EXPECT_EQ(water.mask().value, 1u << 21);
    ASSERT_TRUE(Layers::Register(21, ""));
    EXPECT_EQ(water.mask().value, 0u);
}
