/*
 * Builds a scene's objects from a JSON document and returns the top-level ones. The document's
 * shape is checked before the scene is touched. All objects are then built by one loader inside a
 * construction bracket, and are activated only after the loader has finished and the bracket is
 * closed.
 */
#include "engine/assets/SceneLoader.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/scene/Scene.h"

namespace engine {

SceneLoader::SceneLoader(const ComponentRegistry& registry, const Resources& resources)
    : registry_(registry), resources_(resources) {}

std::string SceneLoader::DefaultScenePath() {
    return (Resources::DefaultAssetsDir() / "scenes" / "main.json").string();
}

std::vector<GameObject*> SceneLoader::LoadFile(Scene& scene, const std::string& path) const {
    return Load(scene, JsonFormat::ParseFile(path), AssetError::DisplayName(path));
}

std::vector<GameObject*> SceneLoader::Load(Scene& scene, const Json& doc,
                                           const std::string& displayName) const {
    if (!doc.is_object()) throw AssetError(displayName, "", "expected an object {\"objects\": [...]}");
    // Unknown keys are refused, so a misspelt "objects" is named in the error.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "name")
            throw AssetError(displayName, JsonFormat::Child("", it.key()),
                             "unknown key \"" + it.key() + "\" of a scene (known: name, objects)");
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array())
        throw AssetError(displayName, "/objects", "expected an array of objects");

    TemplateLoader::Options options;
    options.refBase = TemplateLoader::RefBase::TopLevel;
    TemplateLoader loader(scene, registry_, &resources_, displayName, options);
    // Each way out must reach EndConstruction, which is why the catch below closes the bracket
    // before it rethrows.
    scene.BeginConstruction();
    try {
        for (size_t i = 0; i < objects->size(); ++i)
            loader.Build((*objects)[i], JsonFormat::Child("/objects", i), nullptr);
        // Runs once, after the last Build, when every object of the document exists.
        loader.Finish();
    } catch (...) {
        // Comes before EndConstruction, while the scene is still under construction.
        loader.Abandon();
        scene.EndConstruction();
        throw;
    }
    scene.EndConstruction();
    std::vector<GameObject*> roots = loader.built();
    // Activation follows document order, and the first object activated already has all the others
    // in place.
    for (GameObject* r : roots) scene.Activate(r);
    return roots;
}

}  // namespace engine
