#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectCloner.h"
#include "engine/assets/ObjectWriter.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "support/GameHarness.h"

namespace ironlane {
namespace {

using engine::GameObject;
using engine::Json;

// The names of a component's reference fields.
class RefNames : public engine::FieldVisitor {
public:
    std::vector<std::string> names;
    void Field(const char*, bool&) override {}
    void Field(const char*, int&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char*, engine::Vector2&) override {}
    void Field(const char*, engine::Vector3&) override {}
    void Field(const char*, engine::Quaternion&) override {}
    void Field(const char*, engine::Color&) override {}
    void Field(const char*, std::vector<int>&) override {}
    void Field(const char*, std::vector<float>&) override {}
    void Field(const char*, std::vector<std::string>&) override {}
    void Field(const char*, std::vector<engine::Vector3>&) override {}
    void Ref(const char* name, engine::RefSlot) override { names.push_back(name); }
    void RefList(const char* name, engine::RefSlot, std::vector<GameObject*>&,
                 void (*)(void*, const std::vector<GameObject*>&, bool&)) override {
        names.push_back(name);
    }
    using FieldVisitor::Field;
};

void StripRefs(GameObject* go, Json& node) {
    size_t i = 0;
    for (const auto& c : go->components()) {
        if (c.get() == go->transform()) continue;
        RefNames refs;
        c->Reflect(refs);
        for (const std::string& n : refs.names) node["components"][i].erase(n);
        ++i;
    }
    size_t k = 0;
    for (engine::Transform* child : go->transform()->children())
        StripRefs(child->gameObject(), node["children"][k++]);
}

// Every value of a subtree in the written form, references left out (the cloner maps those itself,
// after the values, and its own tests cover that).
Json Values(GameObject* go) {
    engine::ObjectWriter::Options o;
    o.exactRotations = true;
    o.refNamer = [](GameObject*) { return Json(nullptr); };
    Json node = engine::ObjectWriter::Write(go, o);
    StripRefs(go, node);
    return node;
}

// The copy as the written form read back would make it.
GameObject* RoundTrip(GameObject* original, engine::Transform* parent) {
    engine::TemplateLoader::Options lo;
    lo.resolveRefs = false;
    lo.checkResources = false;
    lo.defaultName = original->name();
    return engine::TemplateLoader::Instantiate(Values(original), "round trip", *original->scene(),
                                               engine::ComponentRegistry::global(), nullptr, parent, nullptr,
                                               nullptr, lo);
}

// A copy made in memory must hold exactly what the written form read back gave: every object,
// component kind and field of the game's scene and of every template it places.
TEST(ObjectCopy, EqualsTheWrittenFormReadBackOnTheGamesObjects) {
    GameHarness game;
    game.Step(2);
    engine::Scene& scene = game.scene();
    std::vector<GameObject*> originals(scene.roots().begin(), scene.roots().end());
    const std::filesystem::path prefabs = engine::Resources::DefaultAssetsDir() / "resources" / "Prefab";
    for (const auto& f : std::filesystem::recursive_directory_iterator(prefabs)) {
        if (f.path().extension() != ".json") continue;
        std::string path =
            std::filesystem::relative(f.path(), prefabs.parent_path()).replace_extension().string();
        GameObject* go = engine::Resources::Instantiate(path, scene);
        ASSERT_NE(go, nullptr) << path;
        originals.push_back(go);
    }
    ASSERT_GT(originals.size(), 20u);
    for (GameObject* original : originals) {
        // Switched off while copied, so that no copy runs its lifecycle before it is compared.
        const bool was = original->activeSelf();
        original->SetActive(false);
        engine::Transform* parent = original->transform()->parent();
        GameObject* copy = engine::ObjectCloner::Clone(original, parent);
        GameObject* expected = RoundTrip(original, parent);
        ASSERT_NE(copy, nullptr) << original->path();
        ASSERT_NE(expected, nullptr) << original->path();
        EXPECT_EQ(Values(copy), Values(expected)) << original->path();
        scene.Destroy(copy);
        scene.Destroy(expected);
        original->SetActive(was);
    }
}

// The resource paths of every template of the game ("Prefab/VFX/BigExplosionEffect", ...).
std::vector<std::string> TemplatePaths() {
    std::vector<std::string> paths;
    const std::filesystem::path prefabs = engine::Resources::DefaultAssetsDir() / "resources" / "Prefab";
    for (const auto& f : std::filesystem::recursive_directory_iterator(prefabs))
        if (f.path().extension() == ".json")
            paths.push_back(
                std::filesystem::relative(f.path(), prefabs.parent_path()).replace_extension().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The shared clips an object's animations play (they must be the very same assets).
std::vector<const void*> ClipsOf(GameObject* go) {
    std::vector<const void*> clips;
    if (auto* a = go->GetComponent<engine::Animation>()) clips.push_back(a->GetClip(a->clip));
    for (engine::Transform* child : go->transform()->children()) {
        std::vector<const void*> more = ClipsOf(child->gameObject());
        clips.insert(clips.end(), more.begin(), more.end());
    }
    return clips;
}

// An instance built from a template's record must be what reading its JSON builds: the same objects,
// components (in the same number and order of creation), values, references (by path: inside the
// instance, or into the scene) and shared clips, for every template of the game, below a plain
// parent and below a rectangle (which makes rectangles of the instance's objects).
TEST(ObjectCopy, TemplatesBuiltFromTheirRecordEqualTheirJsonReading) {
    GameHarness game;
    game.Step(2);
    engine::Scene& scene = game.scene();
    engine::Resources& resources = engine::Resources::global();
    const engine::ComponentRegistry& registry = resources.registry();
    // Switched off, so that no instance runs its lifecycle before it is compared.
    GameObject* plain = scene.CreateGameObject("plain holder");
    plain->SetActive(false);
    GameObject* rect = scene.CreateGameObject("rect holder", scene.FindPath("Canvas")->transform());
    ASSERT_TRUE(registry.rectTransformFactory());
    registry.rectTransformFactory()(*rect);
    rect->SetActive(false);

    const std::vector<std::string> paths = TemplatePaths();
    ASSERT_GT(paths.size(), 20u);
    engine::ObjectWriter::Options exact;
    exact.exactRotations = true;
    for (GameObject* holder : {plain, rect}) {
        for (const std::string& path : paths) {
            SCOPED_TRACE(path + " below " + holder->name());
            // The first instance reads the JSON and records the template (if nothing did before).
            ASSERT_NE(resources.InstantiateOrThrow(path, scene, holder->transform()), nullptr);

            const size_t recorded = resources.recordedInstances();
            const uint64_t made0 = engine::Object::createdCount();
            GameObject* fromRecord = resources.InstantiateOrThrow(path, scene, holder->transform());
            const uint64_t madeByRecord = engine::Object::createdCount() - made0;
            ASSERT_EQ(resources.recordedInstances(), recorded + 1) << "built from the record";

            engine::TemplateLoader::Options lo;
            lo.defaultName = path.substr(path.rfind('/') + 1);
            const uint64_t made1 = engine::Object::createdCount();
            GameObject* fromJson = engine::TemplateLoader::Instantiate(
                resources.Template(path), resources.TemplateFile(path), scene, registry, &resources,
                holder->transform(), nullptr, nullptr, lo);
            const uint64_t madeByJson = engine::Object::createdCount() - made1;

            EXPECT_EQ(madeByRecord, madeByJson);
            EXPECT_EQ(engine::ObjectWriter::Write(fromRecord, exact),
                      engine::ObjectWriter::Write(fromJson, exact));
            EXPECT_EQ(ClipsOf(fromRecord), ClipsOf(fromJson));
        }
    }
    scene.Destroy(plain);
    scene.Destroy(rect);
}

}  // namespace
}  // namespace ironlane
