// Colliders written in data files: loaded from a template and copied from a live object, each copy is
// in the world with its own shape, layer and place.
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFormat.h"
#include "engine/assets/ObjectCloner.h"
#include "engine/assets/PhysicsComponents.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "support/ProjectLayers.h"

using namespace engine;

TEST(ColliderData, TemplateAndCopiesAreInTheWorldWithTheirShapes) {
    // The template and the mask below both give the layer by its name, so the project's layers are
    // registered before either is used.
    testsupport::RegisterProjectLayers();
    Scene scene;
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    ASSERT_TRUE(registry.Has("BoxCollider"));
    ASSERT_TRUE(registry.Has("SphereCollider"));

    Json doc = JsonFormat::Parse(R"({
        "name": "en_Bunker", "layer": "Enemy",
        "components": [{"kind": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 8], "isTrigger": true}],
        "children": [{"name": "MG", "components": [{"kind": "SphereCollider", "radius": 0.25}]}]
    })",
                                 "en_Bunker.json");
    Vector3 at{0, 0, 100};
    Quaternion turn = Quaternion::identity();
    GameObject* bunker =
        TemplateLoader::Instantiate(doc, "en_Bunker.json", scene, registry, nullptr, nullptr, &at, &turn, {});
    ASSERT_NE(bunker, nullptr);
    auto* box = bunker->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->size(), Vector3(2, 2, 8));

    PhysicsSystem& physics = scene.Service<PhysicsSystem>();
    const LayerMask enemies = Layers::GetMask({"Enemy"});
    std::vector<Collider*> found;
    // The box is centred at z = 100 and is 8 long, so it ends at z = 104. The probe at 103.9 is
    // inside only if both the size and the place from the data reached the physics world.
    EXPECT_EQ(physics.OverlapSphere({0, 1, 103.9f}, 0.01f, enemies, found), 1);
    EXPECT_EQ(found, std::vector<Collider*>{box});
    // The box starts at y = 0 and the child's sphere surrounds the object's origin, so a probe
    // there meets both. All layers are asked for because the child names no layer of its own.
    EXPECT_EQ(physics.OverlapSphere({0, 0, 100}, 0.3f, LayerMask::All(), found), 2)
        << "the child's sphere too";

    GameObject* copy = ObjectCloner::CloneOrThrow(bunker, nullptr, registry);
    // Moving the copy carries its box to z = 196 to 204, away from the original's.
    copy->transform()->SetPosition({0, 0, 200});
    auto* copiedBox = copy->GetComponent<BoxCollider>();
    EXPECT_EQ(physics.OverlapSphere({0, 1, 203.9f}, 0.01f, enemies, found), 1);
    // The query replaces what the vector held, and the collider found must be the copy's own
    // component, not the one it was copied from.
    EXPECT_EQ(found, std::vector<Collider*>{copiedBox});
    EXPECT_EQ(physics.OverlapSphere({0, 1, 103.9f}, 0.01f, enemies, found), 1) << "the original stays";
    EXPECT_EQ(found, std::vector<Collider*>{box});
}
