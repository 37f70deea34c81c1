#pragma once
#include <string>
#include <vector>

#include "engine/assets/JsonFormat.h"

namespace engine {

class ComponentRegistry;
class GameObject;
class Resources;
class Scene;

// Loads a scene file: {"objects": [object, ...]} with each object in the template form (see
// TemplateLoader). References in it run from the file's top level ("Canvas/UI/MainBtns") or, with a
// leading "/", from the scene's. The whole file is built and checked before any hook runs; then
// each top-level object is activated in file order. Throws AssetError; nothing of a failed file
// stays in the scene after the frame ends.
class SceneLoader {
public:
    SceneLoader(const ComponentRegistry& registry, const Resources& resources);

    std::vector<GameObject*> LoadFile(Scene& scene, const std::string& path) const;
    std::vector<GameObject*> Load(Scene& scene, const Json& doc, const std::string& displayName) const;

    // assets/scenes/main.json of the source tree.
    static std::string DefaultScenePath();

private:
    const ComponentRegistry& registry_;
    const Resources& resources_;
};

}  // namespace engine
