#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/FieldTape.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class ComponentRegistry;
class GameObject;
class Scene;
class Transform;

// A template as its file reads, kept in memory: the template loader records it while it builds the
// template's first instance (every object, and for each the keys the file gives, and every field
// value as it was read), and every later instance is built from the record with the same steps in
// the same order, without the file's text. So an instance made from the prototype holds exactly
// what one read from the file holds: the same objects, components, values and references, and the
// same shared assets (a component reads as if from the file's place, e.g. its inline clips).
// References below the template's root point into the new instance; those to "/scene/paths" are
// looked up in the scene at each instantiation, as the file's reading does. The resources a
// template names are checked when it is first read, not again for each instance.
class TemplatePrototype {
public:
    TemplatePrototype(std::string file, const ComponentRegistry& registry);

    // Builds an instance below `parent`, posed at the world pose if given, then runs Awake and
    // OnEnable on it (if active). Throws AssetError (a scene reference that is not there).
    GameObject* Instantiate(Scene& scene, Transform* parent, const Vector3* position,
                            const Quaternion* rotation);
    // The registry the record was made with (a copy needs the same component kinds).
    const ComponentRegistry& registry() const { return registry_; }
    size_t nodeCount() const { return nodes_.size(); }

    // What the template loader records while it reads the first instance.
    struct RefRecord {
        const char* name = "";
        bool list = false;
        std::string jsonPath;
        std::vector<std::optional<std::string>> paths;  // nullopt: no object
        std::vector<int> targets;                       // node index of each relative path; -1 otherwise
    };
    struct Values {
        FieldTape tape;  // the fields the file gives, as read
        std::string source;
        std::vector<RefRecord> refs;  // the reference fields the file gives, in reading order
    };
    struct ComponentRecord {
        std::string kind;
        std::optional<bool> enabled;
        Values values;
    };
    struct Node {
        int parent = -1;              // an earlier node; -1 for the root
        GameObject* built = nullptr;  // the first instance's object, while it is recorded
        std::string name;
        std::optional<std::string> tag;
        std::optional<int> layer;
        std::optional<bool> active;
        bool rectOwn = false;  // a "rect" block or a kind that makes its object a rectangle
        bool hasTransform = false;
        std::optional<Vector3> position, scale;
        std::optional<Quaternion> rotation;
        bool hasRect = false;
        bool rectRead = false;  // the rect block was read into a rectangle
        Values rect;
        std::vector<ComponentRecord> components;
    };
    // Recording: a node in reading order (depth first), and then its parts.
    Node& AddNode(int parent);
    Node& node(size_t i) { return nodes_[i]; }
    // After the first instance is complete: maps relative references to nodes. False if one does
    // not land on a node of the record (the template is then read from its file each time).
    bool Seal();
    // Sealed with every reference mapped: ready to build instances.
    bool sealed() const { return sealed_; }

private:
    class Sink;
    struct Pending {
        const RefRecord* ref;
        RefSlot slot;
        void (*assignAll)(void*, const std::vector<GameObject*>&, bool&);
    };
    // The working lists of one instantiation.
    struct Work {
        std::vector<GameObject*> built;
        std::vector<Pending> pending;
        std::vector<GameObject*> list;
    };
    void BuildNode(Scene& scene, Work& w, size_t i, Transform* parent);
    void Resolve(Scene& scene, Work& w, const Pending& p) const;
    GameObject* Target(Scene& scene, const Work& w, const RefRecord& r, size_t i) const;
    [[noreturn]] void Fail(const std::string& jsonPath, const std::string& message) const;

    std::string file_;
    const ComponentRegistry& registry_;
    std::vector<Node> nodes_;
    Work work_;  // kept for its storage; a nested instantiation uses its own
    bool busy_ = false;
    bool sealed_ = false;
};

}  // namespace engine
