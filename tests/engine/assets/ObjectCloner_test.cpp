/*
 * Checks that object trees survive being copied, both directly by the cloner and through JSON by
 * the writer and the loader. The cloner tests build a small tree, copy it and compare fields,
 * references and hooks, or make the copy fail and count what is left in the scene. The last test
 * writes a tree, loads the result and writes it again, so one text comparison covers both
 * directions.
 */
#include "engine/assets/ObjectCloner.h"

#include <gtest/gtest.h>

#include "AssetTestKinds.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectWriter.h"
#include "engine/assets/TemplateLoader.h"

using namespace engine;
using namespace assettest;

namespace {

// Local to this file and not registered by the fixture, so the registry has no entry for it.
struct Unlisted : Component {
    ENGINE_COMPONENT(Unlisted)
};

class ObjectClonerTest : public ::testing::Test {
protected:
    ObjectClonerTest() { RegisterTestKinds(registry); }
    ComponentRegistry registry;
    Scene scene;
};

}  // namespace

TEST_F(ObjectClonerTest, CopiesFieldsAndRemapsReferencesInsideTheSubtree) {
    GameObject* outside = scene.CreateGameObject("Outside");
    GameObject* tank = scene.CreateGameObject("Tank");
    tank->SetTag("Player");
    tank->SetLayer(8);
    GameObject* turret = scene.CreateGameObject("turret", tank->transform());
    GameObject* tip = scene.CreateGameObject("tip", turret->transform());
    tip->SetActive(false);
    turret->transform()->SetLocalRotation(Quaternion::Euler(12.345f, 67.89f, 1.5f));
    Gun* g = tank->AddComponent<Gun>();
    g->shoot_intrv = 0.1f;
    g->label = "main";
    // The two references differ on purpose: tip lies below tank and must map to its copy, while
    // outside is not copied and must stay the same object.
    g->muzzle = tip->transform();
    g->target = outside;
    Gun* tg = turret->AddComponent<Gun>();
    tg->SetEnabled(false);
    // The list mixes the root's component, one on a descendant and a null, so order, remapping and
    // empty slots are all checked.
    g->others = {g, tg, nullptr};
    turret->AddComponent<Marker>()->value = 7;

    GameObject* copy = ObjectCloner::CloneOrThrow(tank, nullptr, registry);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, tank);
    EXPECT_EQ(copy->name(), "Tank");
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 8);
    Gun* cg = copy->GetComponent<Gun>();
    GameObject* cTurret = copy->transform()->Find("turret")->gameObject();
    GameObject* cTip = copy->transform()->Find("turret/tip")->gameObject();
    EXPECT_FLOAT_EQ(cg->shoot_intrv, 0.1f);
    EXPECT_EQ(cg->label, "main");
    EXPECT_EQ(cg->muzzle, cTip->transform());  // inside: the copy's own
    EXPECT_EQ(cg->target, outside);            // outside: kept
    ASSERT_EQ(cg->others.size(), 3u);
    EXPECT_EQ(cg->others[0], cg);
    EXPECT_EQ(cg->others[1], cTurret->GetComponent<Gun>());
    EXPECT_EQ(cg->others[2], nullptr);
    EXPECT_FALSE(cTurret->GetComponent<Gun>()->enabled());
    EXPECT_EQ(cTurret->GetComponent<Marker>()->value, 7);
    EXPECT_FALSE(cTip->activeSelf());
    // Rotations are copied exactly, not through Euler angles.
    Quaternion a = turret->transform()->localRotation(), b = cTurret->transform()->localRotation();
    // The tuples compare the four floats exactly, so even a tiny rounding difference from a trip
    // through angles would fail.
    EXPECT_EQ(std::make_tuple(a.x, a.y, a.z, a.w), std::make_tuple(b.x, b.y, b.z, b.w));
    // The copy is active and woken inside the call; the original is untouched.
    EXPECT_EQ(cg->awakes, 1);
    EXPECT_EQ(g->muzzle, tip->transform());
}

TEST_F(ObjectClonerTest, AKindMissingFromTheRegistryFailsCleanly) {
    GameObject* go = scene.CreateGameObject("Odd");
    go->AddComponent<Unlisted>();
    size_t before = scene.objectCount();
    EXPECT_THROW(ObjectCloner::CloneOrThrow(go, nullptr, registry), AssetError);
    // The same failure comes back as null from this form instead of as an exception.
    EXPECT_EQ(ObjectCloner::Clone(go), nullptr);
    // Destroyed objects leave the scene at the flush, so the count is taken after it to show that
    // neither failed call left a partial copy.
    scene.FlushDestroyed();
    EXPECT_EQ(scene.objectCount(), before);
}

TEST_F(ObjectClonerTest, WrittenTreesLoadBackToTheSameText) {
    GameObject* root = scene.CreateGameObject("Root");
    root->transform()->SetLocalPosition({0.1f, -2.5f, 1e-7f});
    Gun* g = root->AddComponent<Gun>();
    g->floats = {1.0f / 3.0f, 0.1f};
    g->tint = Color(0.2f, 0.4f, 0.6f, 0.8f);
    GameObject* child = scene.CreateGameObject("child", root->transform());
    g->target = child;
    Json first = ObjectWriter::Write(root);
    EXPECT_EQ(first["components"][0]["target"], "child");
    // The floats must be written in short form: 0.1f has to appear as 0.1, not as the longer
    // digits of its value as a double.
    EXPECT_EQ(first["transform"]["position"].dump(), "[0.1,-2.5,1e-07]");

    TemplateLoader loader(scene, registry, nullptr, "written", {});
    // Build and Finish both run between BeginConstruction and EndConstruction, with Finish after
    // Build, so the reference to child is settled once the tree exists.
    scene.BeginConstruction();
    GameObject* back = loader.Build(first, "", nullptr);
    loader.Finish();
    scene.EndConstruction();
    EXPECT_EQ(ObjectWriter::Write(back).dump(), first.dump());
}
