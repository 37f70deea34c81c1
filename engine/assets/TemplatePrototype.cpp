/*
 * Replays a recorded template into a scene without its JSON. Recording fills nodes_ in depth-first
 * order, and Seal turns relative reference paths into node indexes. Instantiate then builds the
 * nodes in that order, so w.built[i] is the new copy of node i, and collects the reference fields
 * as pending entries. These are resolved once all objects exist, and the root is activated last.
 */
#include "engine/assets/TemplatePrototype.h"

#include <unordered_map>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/JsonFormat.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {

// Takes the reference fields of one component as its tape is applied, matched by name with the
// references the file gave it (in reading order, like the values).
class TemplatePrototype::Sink : public FieldTape::RefSink {
public:
    Sink(const std::vector<RefRecord>& refs, std::vector<Pending>& out) : refs_(refs), out_(out) {}
    void Ref(const char* name, RefSlot slot) override { Take(name, false, slot, nullptr); }
    void RefList(const char* name, RefSlot slot,
                 void (*assignAll)(void*, const std::vector<GameObject*>&, bool&)) override {
        Take(name, true, slot, assignAll);
    }

private:
    void Take(const char* name, bool list, RefSlot slot,
              void (*assignAll)(void*, const std::vector<GameObject*>&, bool&)) {
        // The search starts after the last match and wraps around, so repeated names are taken in
        // file order. With fields a and b, a match on b leaves next_ at 2, and a later request for
        // a starts at 2 % 2 = 0. Without a match nothing is queued and the field is left alone.
        for (size_t k = 0; k < refs_.size(); ++k) {
            const size_t i = (next_ + k) % refs_.size();
            const RefRecord& r = refs_[i];
            if (r.list != list || std::string_view(r.name) != name) continue;
            out_.push_back({&r, slot, assignAll});
            next_ = i + 1;
            return;
        }
    }
    const std::vector<RefRecord>& refs_;
    std::vector<Pending>& out_;
    size_t next_ = 0;
};

TemplatePrototype::TemplatePrototype(std::string file, const ComponentRegistry& registry)
    : file_(std::move(file)), registry_(registry) {}

TemplatePrototype::Node& TemplatePrototype::AddNode(int parent) {
    nodes_.emplace_back();
    nodes_.back().parent = parent;
    return nodes_.back();
}

// Call it while the recorded instance still has its original names and hierarchy, because paths
// are searched among the live objects.
bool TemplatePrototype::Seal() {
    if (nodes_.empty() || !nodes_.front().built) return false;
    std::unordered_map<const GameObject*, int> index;
    for (size_t i = 0; i < nodes_.size(); ++i) index[nodes_[i].built] = static_cast<int>(i);
    Transform* root = nodes_.front().built->transform();
    auto map = [&](RefRecord& r) {
        r.targets.assign(r.paths.size(), -1);
        for (size_t i = 0; i < r.paths.size(); ++i) {
            // Null entries and scene paths keep target -1; Target looks up the latter for each
            // instance.
            if (!r.paths[i] || r.paths[i]->empty() || (*r.paths[i])[0] == '/') continue;
            const std::string& p = *r.paths[i];
            Transform* t = p == "." ? root : root->Find(p);
            auto it = t ? index.find(t->gameObject()) : index.end();
            if (it == index.end()) return false;
            r.targets[i] = it->second;
        }
        return true;
    };
    for (Node& n : nodes_) {
        for (RefRecord& r : n.rect.refs)
            if (!map(r)) return false;
        for (ComponentRecord& c : n.components)
            for (RefRecord& r : c.values.refs)
                if (!map(r)) return false;
    }
    // The first instance lives its own life from here on, so the record must not hold on to its
    // objects.
    for (Node& n : nodes_) n.built = nullptr;
    sealed_ = true;
    return true;
}

void TemplatePrototype::Fail(const std::string& jsonPath, const std::string& message) const {
    throw AssetError(file_, jsonPath, message);
}

void TemplatePrototype::BuildNode(Scene& scene, Work& w, size_t i, Transform* parent) {
    Node& n = nodes_[i];
    // The loader's steps, in its order: the object, its tag, layer and switch, its rectangle,
    // its pose, its rect block, then its components one by one.
    GameObject* go = scene.CreateGameObject(n.name, parent);
    w.built.push_back(go);
    if (n.tag) go->SetTag(*n.tag);
    if (n.layer) go->SetLayer(*n.layer);
    if (n.active) go->SetActive(*n.active);
    // The parent is tested anew for each instance: a node without rectOwn becomes a rectangle
    // below a rectangle parent only.
    if (registry_.rectTransformFactory() && (n.rectOwn || Transform::IsRect(parent)))
        registry_.rectTransformFactory()(*go);
    // Fetched after the factory has run, so that a rectangle made there is the transform used
    // below.
    Transform* t = go->transform();
    if (n.hasTransform) {
        Vector3 p = t->localPosition(), s = t->localScale();
        Quaternion q = t->localRotation();
        if (n.position) p = *n.position;
        if (n.rotation) q = *n.rotation;
        if (n.scale) s = *n.scale;
        t->SetLocalPosition(p);
        t->SetLocalRotation(q);
        t->SetLocalScale(s);
    }
    if (n.hasRect && Transform::IsRect(t)) {
        // The pending entries point into this node's refs, so nodes_ must not change until they
        // are resolved.
        Sink sink(n.rect.refs, w.pending);
        n.rect.tape.Apply(*t, n.rect.source, &sink);
    }
    for (ComponentRecord& c : n.components) {
        Component* made = registry_.Create(c.kind, *go);
        if (!made) Fail(c.values.source, "unknown component kind \"" + c.kind + "\"");
        if (c.enabled)
            if (auto* b = dynamic_cast<Behaviour*>(made)) b->SetEnabled(*c.enabled);
        Sink sink(c.values.refs, w.pending);
        c.values.tape.Apply(*made, c.values.source, &sink);
    }
}

// Needs a sealed record, since Seal gives targets one entry for each path. Null paths must be
// filtered out by the caller; Resolve does so.
GameObject* TemplatePrototype::Target(Scene& scene, const Work& w, const RefRecord& r, size_t i) const {
    if (r.targets[i] >= 0) return w.built[static_cast<size_t>(r.targets[i])];
    const std::string& p = *r.paths[i];
    GameObject* go = p.size() > 1 ? scene.FindPath(std::string_view(p).substr(1)) : nullptr;
    if (!go)
        Fail(r.list ? JsonFormat::Child(r.jsonPath, i) : r.jsonPath,
             "no object at \"" + p + "\" in the scene");
    return go;
}

void TemplatePrototype::Resolve(Scene& scene, Work& w, const Pending& p) const {
    const RefRecord& r = *p.ref;
    if (!r.list) {
        GameObject* go = r.paths[0] ? Target(scene, w, r, 0) : nullptr;
        // A refusal counts as an error only for a real object, since null is a valid value.
        if (!p.slot.assign(p.slot.field, go) && go)
            Fail(r.jsonPath, "object \"" + *r.paths[0] + "\" has no " + p.slot.kind);
        return;
    }
    w.list.clear();
    for (size_t i = 0; i < r.paths.size(); ++i)
        w.list.push_back(r.paths[i] ? Target(scene, w, r, i) : nullptr);
    bool ok = true;
    p.assignAll(p.slot.field, w.list, ok);
    if (!ok) Fail(r.jsonPath, std::string("an object in the list has no ") + p.slot.kind);
}

GameObject* TemplatePrototype::Instantiate(Scene& scene, Transform* parent, const Vector3* position,
                                           const Quaternion* rotation) {
    Work nested;
    // If building a component instantiates this same template again, the inner call finds busy_
    // set and uses its own lists, leaving the outer call's indexes and pending entries intact.
    Work& w = busy_ ? nested : work_;
    const bool outer = !busy_;
    busy_ = true;
    w.built.clear();
    w.pending.clear();
    GameObject* root = nullptr;
    {
        Scene::ConstructionScope scope(scene);
        try {
            for (size_t i = 0; i < nodes_.size(); ++i) {
                // A parent is recorded before its children, so its object is already in w.built.
                const int up = nodes_[i].parent;
                BuildNode(scene, w, i, up < 0 ? parent : w.built[static_cast<size_t>(up)]->transform());
            }
            for (const Pending& p : w.pending) Resolve(scene, w, p);
        } catch (...) {
            if (!w.built.empty()) {
                // The first entry is the root, and the other objects hang below it.
                w.built.front()->SetActive(false);
                scene.Destroy(w.built.front());
            }
            w.built.clear();
            w.pending.clear();
            if (outer) busy_ = false;
            throw;
        }
        root = w.built.front();
        if (position) root->transform()->SetPosition(*position);
        if (rotation) root->transform()->SetRotation(*rotation);
    }
    w.built.clear();
    w.pending.clear();
    // Released before activation, so a hook that instantiates this template again can use the
    // shared lists. Only the outer call clears the flag; a nested one must leave it set.
    if (outer) busy_ = false;
    scene.Activate(root);
    return root;
}

}  // namespace engine
