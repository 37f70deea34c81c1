// Later instances of a template are built from the record its first reading made.
#include <gtest/gtest.h>

#include "AssetTestKinds.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectWriter.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "support/ProjectLayers.h"

using namespace engine;
using namespace assettest;

namespace {

class TemplatePrototypeTest : public ::testing::Test {
protected:
    TemplatePrototypeTest() : resources({dir.path() / "resources"}, &registry) {
        RegisterTestKinds(registry);
        registry.SetRectTransformFactory(
            [](GameObject& go) -> Transform* { return go.ReplaceTransform<TestRect>(); }, {"TestCanvas"});
        testsupport::RegisterProjectLayers();
        Log::SetEcho(false);
        Log::Clear();
        world = scene.CreateGameObject("World");
        scene.CreateGameObject("Hud", world->transform());
        // Switched off: the instances run no hook and can be compared as they were built.
        holder = scene.CreateGameObject("Holder");
        holder->SetActive(false);
    }
    ~TemplatePrototypeTest() override { Log::SetEcho(true); }

    static Json Written(GameObject* go) {
        ObjectWriter::Options o;
        o.exactRotations = true;
        return ObjectWriter::Write(go, o);
    }

    ScratchDir dir;
    ComponentRegistry registry;
    Resources resources;
    Scene scene;
    GameObject* world = nullptr;
    GameObject* holder = nullptr;
};

// Every key an object can have and every kind of field: what the file leaves out keeps the
// component's own value, and a switched-off child, a disabled component, a rect block and
// references of every form come back as the file reads.
const char* const kEverything = R"({"name": "Tank", "tag": "Player", "layer": "Enemy",
  "transform": {"position": [1, -0.0, 3], "rotation": [10, 20, 30]},
  "components": [{"kind": "Gun", "shoot_intrv": 0.1, "label": "main gun", "size2": [1, 2],
    "offset": [0, 1e-30, -2], "aim": [0, 0.6, 0, 0.8], "tint": "#FF800040", "ints": [1, 2],
    "floats": [0.5], "names": ["a", ""], "points": [[1, 2, 3]], "mode": 2, "muzzle": "turret/tip",
    "target": "/World/Hud", "others": [".", null, "turret"]},
    {"kind": "Marker", "value": 7}],
  "children": [
    {"name": "turret", "active": false,
     "components": [{"kind": "Gun", "enabled": false, "target": ".", "muzzle": null}],
     "children": [{"name": "tip", "transform": {"scale": [2, 2, 2]}}]},
    {"name": "Hud", "components": [{"kind": "TestCanvas"}],
     "children": [{"name": "Bar", "rect": {"sizeDelta": [300, 40]}}]}]})";

TEST_F(TemplatePrototypeTest, ALaterInstanceIsBuiltFromTheRecordAsTheFileReads) {
    dir.Write("resources/Prefab/Tank.json", kEverything);
    GameObject* first = resources.InstantiateOrThrow("Prefab/Tank", scene, holder->transform());
    EXPECT_EQ(resources.recordedInstances(), 0u);
    GameObject* second = resources.InstantiateOrThrow("Prefab/Tank", scene, holder->transform());
    EXPECT_EQ(resources.recordedInstances(), 1u);
    EXPECT_EQ(resources.templateParses(), 1u);
    EXPECT_EQ(Written(second), Written(first));

    // The references point into the new instance, and the scene's object is looked up.
    Gun* g = second->GetComponent<Gun>();
    EXPECT_EQ(g->muzzle, second->transform()->Find("turret/tip"));
    EXPECT_EQ(g->target, scene.FindPath("World/Hud"));
    ASSERT_EQ(g->others.size(), 3u);
    EXPECT_EQ(g->others[0], g);
    EXPECT_EQ(g->others[1], nullptr);
    EXPECT_EQ(g->others[2], second->transform()->Find("turret")->gameObject()->GetComponent<Gun>());
    EXPECT_NE(g->others[0], first->GetComponent<Gun>());
    // Activation as usual: Awake once, the switched-off child and the disabled gun get nothing.
    holder->SetActive(true);
    EXPECT_EQ(g->awakes, 1);
    EXPECT_EQ(second->transform()->Find("turret")->gameObject()->GetComponent<Gun>()->awakes, 0);
}

// A scene object the template names may be gone by the next instance: that instance fails as
// reading the file would, naming the file and the field, and leaves nothing in play.
TEST_F(TemplatePrototypeTest, AMissingSceneObjectFailsTheInstanceAndLeavesNothing) {
    dir.Write("resources/Prefab/Tank.json", kEverything);
    ASSERT_NE(resources.InstantiateOrThrow("Prefab/Tank", scene, holder->transform()), nullptr);
    GameObject* hud = scene.FindPath("World/Hud");
    scene.Destroy(hud);
    scene.FlushDestroyed();
    const size_t objects = scene.objectCount();
    try {
        resources.InstantiateOrThrow("Prefab/Tank", scene, holder->transform());
        ADD_FAILURE() << "no error";
    } catch (const AssetError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Tank.json"), std::string::npos) << what;
        EXPECT_NE(what.find("/components/0/target"), std::string::npos) << what;
        EXPECT_NE(what.find("no object at \"/World/Hud\""), std::string::npos) << what;
    }
    scene.FlushDestroyed();
    EXPECT_EQ(scene.objectCount(), objects);
    EXPECT_EQ(resources.recordedInstances(), 1u);

    // Back in the scene, the record serves again.
    scene.CreateGameObject("Hud", world->transform());
    GameObject* again = resources.InstantiateOrThrow("Prefab/Tank", scene, holder->transform());
    EXPECT_EQ(again->GetComponent<Gun>()->target, scene.FindPath("World/Hud"));
}

// Changing the resource folders forgets the records with the parsed files.
TEST_F(TemplatePrototypeTest, ANewFileIsReadAfresh) {
    dir.Write("resources/Prefab/Box.json", R"({"components": [{"kind": "Marker", "value": 1}]})");
    resources.InstantiateOrThrow("Prefab/Box", scene, holder->transform());
    dir.Write("resources/Prefab/Box.json", R"({"components": [{"kind": "Marker", "value": 2}]})");
    resources.SetRoots({dir.path() / "resources"});
    GameObject* box = resources.InstantiateOrThrow("Prefab/Box", scene, holder->transform());
    EXPECT_EQ(box->GetComponent<Marker>()->value, 2);
    EXPECT_EQ(
        resources.InstantiateOrThrow("Prefab/Box", scene, holder->transform())->GetComponent<Marker>()->value,
        2);
}

}  // namespace
