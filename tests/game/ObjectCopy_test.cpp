#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectCloner.h"
#include "engine/assets/ObjectWriter.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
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

}  // namespace
}  // namespace ironlane
