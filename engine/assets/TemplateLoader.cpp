/*
 * Turns a JSON object tree into live scene objects in two passes. The build walks the tree depth
 * first, creating each object and then its rectangle, pose, components and children, while
 * reference and resource fields are only collected in lists. Finish works through those lists
 * afterwards, so a reference may name an object that comes later in the file; on an error, Abandon
 * discards what was built. When a record is supplied, a wrapper around the JSON reader copies the
 * values into a TemplatePrototype as they are read. Instantiate runs these steps inside a
 * construction scope and activates the root once that scope has closed.
 */
#include "engine/assets/TemplateLoader.h"

#include <algorithm>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TemplatePrototype.h"
#include "engine/physics/Layers.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Deeper than any real hierarchy; keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 200;

// Reads a component's fields from the file as the plain reader does, and notes each value the file
// gave (exactly as read) and each reference, for the template's record.
class RecordingReader : public FieldVisitor {
public:
    // Both arguments are held by reference and must outlive this object. The reader has to be
    // fresh, with no references read yet, because KeepRefs pairs its list with names_ by position,
    // starting at index 0.
    RecordingReader(JsonReadVisitor& r, TemplatePrototype::Values& out)
        : r_(r), out_(out), tape_(out.tape.ExactRecorder()) {
        out.tape.Clear();
        out.source = r.source();
    }
    void Field(const char* n, bool& v) override { Pass(n, v); }
    void Field(const char* n, int& v) override { Pass(n, v); }
    void Field(const char* n, float& v) override { Pass(n, v); }
    void Field(const char* n, std::string& v) override { Pass(n, v); }
    void Field(const char* n, Vector2& v) override { Pass(n, v); }
    void Field(const char* n, Vector3& v) override { Pass(n, v); }
    void Field(const char* n, Quaternion& v) override { Pass(n, v); }
    void Field(const char* n, Color& v) override { Pass(n, v); }
    void Field(const char* n, std::vector<int>& v) override { Pass(n, v); }
    void Field(const char* n, std::vector<float>& v) override { Pass(n, v); }
    void Field(const char* n, std::vector<std::string>& v) override { Pass(n, v); }
    void Field(const char* n, std::vector<Vector3>& v) override { Pass(n, v); }
    // The path goes on the tape as a plain string (Resources stores a list of them), taken after
    // the inner reader has handled it. A field the file leaves out is not taped.
    void Resource(const char* n, std::string& path, const char* kind) override {
        r_.Resource(n, path, kind);
        if (r_.took(n)) tape_->Field(n, path);
    }
    void Resources(const char* n, std::vector<std::string>& paths, const char* kind) override {
        r_.Resources(n, paths, kind);
        if (r_.took(n)) tape_->Field(n, paths);
    }
    std::string source() const override { return r_.source(); }
    // Comparing the list size before and after shows whether the reader noted a reference, so a
    // field that adds none adds no name either and entry i of both lists stays the same field.
    // Only the pointer n is stored, here and later in the record, so field names must outlive
    // both, as string literals do.
    void Ref(const char* n, RefSlot slot) override {
        const size_t before = r_.refs().size();
        r_.Ref(n, slot);
        if (r_.refs().size() > before) names_.push_back(n);
    }
    void RefList(const char* n, RefSlot slot, std::vector<GameObject*>& current,
                 void (*assignAll)(void*, const std::vector<GameObject*>&, bool&)) override {
        const size_t before = r_.refs().size();
        r_.RefList(n, slot, current, assignAll);
        if (r_.refs().size() > before) names_.push_back(n);
    }
    using FieldVisitor::Field;
    using FieldVisitor::Ref;
    using FieldVisitor::RefList;

    // After the reading: the references it met, with their field names.
    void KeepRefs() {
        // Must run before TemplateLoader::Keep, which moves the paths out of the same reader. The
        // entries are copied here with empty targets, which TemplatePrototype::Seal fills with
        // node indexes.
        const std::vector<PendingRef>& refs = r_.refs();
        for (size_t i = 0; i < refs.size() && i < names_.size(); ++i)
            out_.refs.push_back({names_[i], refs[i].list, refs[i].jsonPath, refs[i].paths, {}});
    }

private:
    // Reads first and tapes second, so the tape receives the converted value in v and not the JSON
    // it came from.
    template <class T>
    void Pass(const char* n, T& v) {
        r_.Field(n, v);
        if (r_.took(n)) tape_->Field(n, v);
    }

    JsonReadVisitor& r_;
    TemplatePrototype::Values& out_;
    std::unique_ptr<FieldVisitor> tape_;
    std::vector<const char*> names_;
};

}  // namespace

// The scene, registry and resources are not owned and must outlive the loader. A null resources
// makes Finish skip the resource check.
TemplateLoader::TemplateLoader(Scene& scene, const ComponentRegistry& registry, const Resources* resources,
                               std::string file, Options options)
    : scene_(scene),
      registry_(registry),
      resources_(resources),
      file_(std::move(file)),
      options_(std::move(options)) {}

// BuildNode refuses any key that is not in this list. A key added here without code that reads it
// would be accepted and silently ignored; a key read below but not added here would be rejected.
const std::vector<std::string>& TemplateLoader::NodeKeys() {
    static const std::vector<std::string> keys = {"name",      "tag",  "layer",      "active",
                                                  "transform", "rect", "components", "children"};
    return keys;
}

void TemplateLoader::Fail(const std::string& jsonPath, const std::string& message) const {
    throw AssetError(file_, jsonPath, message);
}

// Moves the pending entries out of a reader that is about to go out of scope, so it comes last in
// the handling of each reader. The slots refer to fields of the built objects, so the lists must
// be used up or cleared while those objects still exist.
void TemplateLoader::Keep(JsonReadVisitor& r) {
    for (auto& p : r.refs()) refs_.push_back(std::move(p));
    for (auto& p : r.resources()) resourceRefs_.push_back(std::move(p));
}

// Can be called once for each top-level object; Finish then covers all of them together. Starting
// at depth 0 is what makes BuildNode use defaultName and enter the object in built_.
GameObject* TemplateLoader::Build(const Json& node, const std::string& jsonPath, Transform* parent) {
    GameObject* go = BuildNode(node, jsonPath, parent, 0);
    return go;
}

GameObject* TemplateLoader::BuildNode(const Json& node, const std::string& path, Transform* parent,
                                      int depth) {
    // The root has depth 0 and depth 200 is still accepted, so a chain of 201 nested objects loads
    // and the 202nd fails.
    if (depth > kMaxDepth) Fail(path, "objects nested too deeply");
    if (!node.is_object()) Fail(path, std::string("expected an object, found ") + JsonFormat::TypeName(node));
    for (auto it = node.begin(); it != node.end(); ++it) {
        const auto& keys = NodeKeys();
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
            Fail(JsonFormat::Child(path, it.key()), "unknown key \"" + it.key() +
                                                        "\" of an object (known: name, tag, layer, active, "
                                                        "transform, rect, components, children)");
    }

    std::string name = depth == 0 ? options_.defaultName : "GameObject";
    if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string()) Fail(JsonFormat::Child(path, "name"), "expected a string");
        name = it->get<std::string>();
    }
    TemplatePrototype* rec = options_.record;
    // AddNode appends, so the present count is the index the new node will get. The index is kept
    // instead of a reference because the children append further nodes, and a growing vector moves
    // its elements.
    const int recIndex = rec ? static_cast<int>(rec->nodeCount()) : -1;
    if (rec) rec->AddNode(recordParent_).name = name;
    GameObject* go = scene_.CreateGameObject(name, parent);
    // Only roots are listed: Lookup matches the first part of a path against top-level names, and
    // Abandon handles whole trees by their root.
    if (depth == 0) built_.push_back(go);
    if (rec) rec->node(recIndex).built = go;

    if (auto it = node.find("tag"); it != node.end()) {
        if (!it->is_string()) Fail(JsonFormat::Child(path, "tag"), "expected a string");
        go->SetTag(it->get<std::string>());
        if (rec) rec->node(recIndex).tag = it->get<std::string>();
    }
    if (auto it = node.find("layer"); it != node.end()) {
        int layer = -1;
        // A string is looked up as a name even if it holds digits: 3 selects layer 3, while "3"
        // needs a layer of that name. The record keeps the resulting number, so later instances
        // need no lookup.
        if (it->is_string()) {
            layer = Layers::NameToLayer(it->get<std::string>());
            if (layer < 0)
                Fail(JsonFormat::Child(path, "layer"), "unknown layer \"" + it->get<std::string>() + "\"");
        } else if (!JsonReadVisitor::ToInt(*it, layer) || layer < 0 || layer >= Layers::kCount) {
            Fail(JsonFormat::Child(path, "layer"), "expected a layer name or a number from 0 to 31");
        }
        go->SetLayer(layer);
        if (rec) rec->node(recIndex).layer = layer;
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean()) Fail(JsonFormat::Child(path, "active"), "expected true or false");
        go->SetActive(it->get<bool>());
        if (rec) rec->node(recIndex).active = it->get<bool>();
    }

    const Json* components = nullptr;
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) Fail(JsonFormat::Child(path, "components"), "expected an array");
        components = &*it;
    }
    // A UI node: a "rect" block, a canvas on it, or a rectangle for a parent.
    if (registry_.rectTransformFactory()) {
        // The factory has to run before ReadTransform, which reads a "rect" block only into a
        // rectangle. The record stores just what the file decides, not the parent's influence,
        // because a later instance may go below a different kind of parent. Malformed component
        // entries are passed over in this scan; ReadComponent reports them with their path.
        bool own = node.contains("rect");
        if (components)
            for (const Json& c : *components)
                if (c.is_object() && c.contains("kind") && c["kind"].is_string() &&
                    registry_.IsRectRootKind(c["kind"].get<std::string>()))
                    own = true;
        if (rec) rec->node(recIndex).rectOwn = own;
        if (own || Transform::IsRect(parent)) registry_.rectTransformFactory()(*go);
    }

    ReadTransform(go, node, path, recIndex);

    if (components)
        for (size_t i = 0; i < components->size(); ++i)
            ReadComponent(go, (*components)[i], JsonFormat::Child(JsonFormat::Child(path, "components"), i),
                          recIndex);

    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) Fail(JsonFormat::Child(path, "children"), "expected an array");
        // Saved and restored so that siblings get the right parent in the record. With root 0, its
        // child 1 and grandchild 2, the value is 1 while node 2 is added and returns to 0 before
        // the root's next child becomes node 3. Without a record, it stays -1.
        const int outer = recordParent_;
        recordParent_ = recIndex;
        for (size_t i = 0; i < it->size(); ++i)
            BuildNode((*it)[i], JsonFormat::Child(JsonFormat::Child(path, "children"), i), go->transform(),
                      depth + 1);
        recordParent_ = outer;
    }
    return go;
}

void TemplateLoader::ReadTransform(GameObject* go, const Json& node, const std::string& path,
                                   int recordIndex) {
    Transform* t = go->transform();
    // This pointer into the record's node vector holds for the whole method, since nodes are added
    // only in BuildNode.
    TemplatePrototype::Node* rec = recordIndex >= 0 ? &options_.record->node(size_t(recordIndex)) : nullptr;
    if (auto it = node.find("transform"); it != node.end()) {
        JsonReadVisitor r(*it, JsonFormat::Child(path, "transform"), file_);
        // The current local pose seeds the three values, so an omitted field is written back
        // unchanged. A block with only "scale": [2, 2, 2] keeps position and rotation, and the
        // record gets the scale alone, leaving the other two optionals empty.
        Vector3 p = t->localPosition(), s = t->localScale();
        Quaternion q = t->localRotation();
        r.Field("position", p);
        r.Field("rotation", q);
        r.Field("scale", s);
        r.CheckNoUnknownFields({}, "a transform");
        t->SetLocalPosition(p);
        t->SetLocalRotation(q);
        t->SetLocalScale(s);
        if (rec) {
            rec->hasTransform = true;
            if (r.took("position")) rec->position = p;
            if (r.took("rotation")) rec->rotation = q;
            if (r.took("scale")) rec->scale = s;
        }
    }
    if (auto it = node.find("rect"); it != node.end()) {
        std::string rectPath = JsonFormat::Child(path, "rect");
        if (rec) rec->hasRect = true;
        if (!Transform::IsRect(t)) {
            // No UI module to read it yet: the block must still be an object.
            if (!it->is_object())
                Fail(rectPath, std::string("expected an object, found ") + JsonFormat::TypeName(*it));
            return;
        }
        JsonReadVisitor r(*it, rectPath, file_);
        if (rec) {
            RecordingReader recording(r, rec->rect);
            t->Reflect(recording);
            recording.KeepRefs();
        } else {
            t->Reflect(r);
        }
        r.CheckNoUnknownFields({}, t->kindName());
        Keep(r);
    }
}

void TemplateLoader::ReadComponent(GameObject* go, const Json& comp, const std::string& path,
                                   int recordIndex) {
    if (!comp.is_object())
        Fail(path, std::string("expected a component object, found ") + JsonFormat::TypeName(comp));
    auto kindIt = comp.find("kind");
    if (kindIt == comp.end()) Fail(path, "a component needs a \"kind\"");
    if (!kindIt->is_string()) Fail(JsonFormat::Child(path, "kind"), "expected a string");
    const std::string kind = kindIt->get<std::string>();
    // The rectangle's kind name is refused here only when the object is a rectangle; otherwise it
    // goes on to the registry like any other kind.
    if (kind == "Transform" || (Transform::IsRect(go->transform()) && kind == go->transform()->kindName()))
        Fail(JsonFormat::Child(path, "kind"),
             "the transform is set by the object's \"transform\" (and \"rect\") block");
    Component* c = registry_.Create(kind, *go);
    if (!c) Fail(JsonFormat::Child(path, "kind"), "unknown component kind \"" + kind + "\"");

    // Stays valid while the component is read, because the next emplace_back on this vector
    // happens only in the next ReadComponent call.
    TemplatePrototype::ComponentRecord* rec = nullptr;
    if (recordIndex >= 0) {
        auto& comps = options_.record->node(size_t(recordIndex)).components;
        comps.emplace_back();
        rec = &comps.back();
        rec->kind = kind;
    }
    // Keys handled here and not by Reflect, which the unknown-field check must be told about.
    // "enabled" joins them only for a Behaviour, so on another kind it passes only if that kind
    // has such a field itself.
    std::vector<std::string> reserved = {"kind"};
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        reserved.push_back("enabled");
        if (auto it = comp.find("enabled"); it != comp.end()) {
            if (!it->is_boolean()) Fail(JsonFormat::Child(path, "enabled"), "expected true or false");
            b->SetEnabled(it->get<bool>());
            if (rec) rec->enabled = it->get<bool>();
        }
    }
    JsonReadVisitor r(comp, path, file_);
    if (rec) {
        RecordingReader recording(r, rec->values);
        c->Reflect(recording);
        recording.KeepRefs();
    } else {
        c->Reflect(r);
    }
    // Has to follow Reflect, whose calls show the reader which fields the component has.
    r.CheckNoUnknownFields(reserved, kind);
    Keep(r);
}

// Returns null when nothing matches, and ResolveRef turns that into an error. "/A/B" is searched
// in the scene as "A/B", without its leading slash.
GameObject* TemplateLoader::Lookup(const std::string& p) const {
    if (!p.empty() && p[0] == '/')
        return p.size() > 1 ? scene_.FindPath(std::string_view(p).substr(1)) : nullptr;
    if (options_.refBase == RefBase::TemplateRoot) {
        if (built_.empty()) return nullptr;
        if (p == ".") return built_.front();
        Transform* t = built_.front()->transform()->Find(p);
        return t ? t->gameObject() : nullptr;
    }
    size_t slash = p.find('/');
    std::string first = p.substr(0, slash);
    // "Canvas/UI/MainBtns" picks the first root named "Canvas" and searches "UI/MainBtns" below
    // it. If two roots share a name, the first one decides: a miss below it ends the search
    // without trying the second.
    for (GameObject* root : built_) {
        if (root->name() != first) continue;
        if (slash == std::string::npos) return root;
        Transform* t = root->transform()->Find(std::string_view(p).substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    return nullptr;
}

void TemplateLoader::ResolveRef(const PendingRef& ref) const {
    std::vector<GameObject*> objects;
    for (size_t i = 0; i < ref.paths.size(); ++i) {
        std::string where = ref.list ? JsonFormat::Child(ref.jsonPath, i) : ref.jsonPath;
        if (!ref.paths[i]) {
            // A null in the file actively clears the field, replacing whatever default the
            // component had set.
            if (!ref.list) ref.slot.assign(ref.slot.field, nullptr);
            objects.push_back(nullptr);
            continue;
        }
        const std::string& p = *ref.paths[i];
        if (p.empty() || p == "/") Fail(where, "an empty object path (write null for no object)");
        GameObject* go = Lookup(p);
        if (!go) {
            std::string base = p[0] == '/'                                 ? "in the scene"
                               : options_.refBase == RefBase::TemplateRoot ? "below the template's root"
                                                                           : "in this file";
            Fail(where, "no object at \"" + p + "\" " + base);
        }
        if (!ref.list && !ref.slot.assign(ref.slot.field, go))
            Fail(where, "object \"" + p + "\" has no " + ref.slot.kind);
        objects.push_back(go);
    }
    if (ref.list) {
        // The list is assigned in one call after every path has been found, with null entries kept
        // in place so positions match the file.
        bool ok = true;
        ref.assignAll(ref.slot.field, objects, ok);
        if (!ok) {
            for (size_t i = 0; i < objects.size(); ++i) {
                // A one-entry list tells which entry lacks the kind (the load fails either way).
                bool one = true;
                ref.assignAll(ref.slot.field, std::vector<GameObject*>{objects[i]}, one);
                if (!one)
                    Fail(JsonFormat::Child(ref.jsonPath, i),
                         "object \"" + *ref.paths[i] + "\" has no " + ref.slot.kind);
            }
            Fail(ref.jsonPath, std::string("an object in the list has no ") + ref.slot.kind);
        }
    }
}

// Runs once everything is built, since references may cross between objects in either direction.
// Both lists are emptied, so a later call deals only with objects built after this one. With
// resolveRefs off, the references are dropped unresolved.
void TemplateLoader::Finish() {
    if (options_.resolveRefs)
        for (const PendingRef& r : refs_) ResolveRef(r);
    refs_.clear();
    if (options_.checkResources && resources_) {
        for (const PendingResource& r : resourceRefs_) {
            try {
                resources_->Resolve(r.path, r.kind);
            } catch (const AssetError& e) {
                // Rethrown so that the error carries this file and the JSON path of the field that
                // names the resource.
                Fail(r.jsonPath, e.what());
            }
        }
    }
    resourceRefs_.clear();
}

// Each root is switched off before it is queued, so it is inactive while it waits for destruction.
// The pending lists go too, as their slots refer to fields of the discarded objects.
void TemplateLoader::Abandon() {
    for (GameObject* go : built_) {
        go->SetActive(false);
        scene_.Destroy(go);
    }
    built_.clear();
    refs_.clear();
    resourceRefs_.clear();
}

// The catch sits inside the construction scope, so a failed build is abandoned before the scope
// closes and the error then reaches the caller.
GameObject* TemplateLoader::Instantiate(const Json& node, const std::string& file, Scene& scene,
                                        const ComponentRegistry& registry, const Resources* resources,
                                        Transform* parent, const Vector3* position,
                                        const Quaternion* rotation, const Options& options) {
    TemplateLoader loader(scene, registry, resources, file, options);
    GameObject* root = nullptr;
    {
        Scene::ConstructionScope scope(scene);
        try {
            root = loader.Build(node, "", parent);
            loader.Finish();
            // Complete and not yet touched by a hook: the record can map its references now.
            if (options.record) options.record->Seal();
        } catch (...) {
            loader.Abandon();
            throw;
        }
        // Set after the build, so a given world position or rotation overrides the one from the
        // file; a null pointer keeps the file's.
        if (position) root->transform()->SetPosition(*position);
        if (rotation) root->transform()->SetRotation(*rotation);
    }
    scene.Activate(root);
    return root;
}

}  // namespace engine
