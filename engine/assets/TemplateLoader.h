#pragma once
#include <string>
#include <vector>

#include "engine/assets/JsonFormat.h"
#include "engine/assets/JsonReadVisitor.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class ComponentRegistry;
class GameObject;
class Resources;
class Scene;
class TemplatePrototype;
class Transform;

// Builds objects from their JSON description, the form shared by templates and the scene file:
//   {"name", "tag", "layer" (name or number), "active",
//    "transform": {"position": [x,y,z], "rotation": [Euler x,y,z], "scale": [x,y,z]},
//    "rect": {the rectangle's fields}, "components": [{"kind": "BoxCollider", field: value ...}],
//    "children": [...]}
// Object references are resolved after the whole file is built: a path starting with "/" is
// absolute in the scene; any other path runs from the file's root (a template's root object, whose
// own path is "."; for the scene file, its top level). Resource fields are checked to exist.
// Every error is an AssetError naming the file and the JSON path.
class TemplateLoader {
public:
    enum class RefBase { TemplateRoot, TopLevel };
    struct Options {
        RefBase refBase = RefBase::TemplateRoot;
        bool resolveRefs = true;  // copies set their references themselves
        bool checkResources = true;
        std::string defaultName = "GameObject";  // for a root without "name"
        // Records the template as it is read, for later instances built in memory (Instantiate only:
        // the record is sealed once the instance is complete, before its hooks run).
        TemplatePrototype* record = nullptr;
    };

    TemplateLoader(Scene& scene, const ComponentRegistry& registry, const Resources* resources,
                   std::string file, Options options);

    // Builds one object and its children below `parent`; call inside Begin/EndConstruction.
    GameObject* Build(const Json& node, const std::string& jsonPath, Transform* parent);
    // Resolves the references and checks the resources of everything built so far.
    void Finish();
    // Queues everything built for destruction (after an error); no hook has run on it.
    void Abandon();
    const std::vector<GameObject*>& built() const { return built_; }

    // The whole job for one template: construction, build, references, pose, then activation.
    static GameObject* Instantiate(const Json& node, const std::string& file, Scene& scene,
                                   const ComponentRegistry& registry, const Resources* resources,
                                   Transform* parent, const Vector3* position, const Quaternion* rotation,
                                   const Options& options);

    // Keys of an object node that are not component fields.
    static const std::vector<std::string>& NodeKeys();

private:
    GameObject* BuildNode(const Json& node, const std::string& path, Transform* parent, int depth);

    void ReadTransform(GameObject* go, const Json& node, const std::string& path, int recordIndex);
    void ReadComponent(GameObject* go, const Json& comp, const std::string& path, int recordIndex);
    GameObject* Lookup(const std::string& path) const;
    void ResolveRef(const PendingRef& ref) const;
    [[noreturn]] void Fail(const std::string& jsonPath, const std::string& message) const;
    void Keep(JsonReadVisitor& r);

    Scene& scene_;
    const ComponentRegistry& registry_;
    const Resources* resources_;
    std::string file_;
    Options options_;
    std::vector<GameObject*> built_;
    std::vector<PendingRef> refs_;
    std::vector<PendingResource> resourceRefs_;
    int recordParent_ = -1;  // the record's node of the object whose children are being read
};

}  // namespace engine
