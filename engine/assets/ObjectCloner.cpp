/*
 * Copies an object and its subtree within the same scene, without going through text. Prototype
 * first builds the objects and components and carries plain values over with a FieldTape. Once
 * every copy exists, the two trees are walked side by side, and RefReader and RefWriter carry the
 * references across, turning those inside the subtree towards the copies. The finished copy is
 * then placed if asked and activated. Both passes rely on original and copy listing children,
 * components and reference fields in the same order.
 */
#include "engine/assets/ObjectCloner.h"

#include <unordered_map>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldTape.h"
#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Visits only the reference fields; everything else is left alone.
class RefOnlyVisitor : public FieldVisitor {
public:
    // Plain values are ignored because Build has already copied them through the tape.
    void Field(const char*, bool&) override {}
    void Field(const char*, int&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, std::string&) override {}
    void Field(const char*, Vector2&) override {}
    void Field(const char*, Vector3&) override {}
    void Field(const char*, Quaternion&) override {}
    void Field(const char*, Color&) override {}
    void Field(const char*, std::vector<int>&) override {}
    void Field(const char*, std::vector<float>&) override {}
    void Field(const char*, std::vector<std::string>&) override {}
    void Field(const char*, std::vector<Vector3>&) override {}
    void Resource(const char*, std::string&, const char*) override {}
    void Resources(const char*, std::vector<std::string>&, const char*) override {}
    using FieldVisitor::Field;
    using FieldVisitor::Ref;
    using FieldVisitor::RefList;
};

// Reads the original's references, in the order Reflect lists them.
class RefReader : public RefOnlyVisitor {
public:
    // One inner list per reference field in visiting order. A single reference becomes a list of
    // one, possibly null, so RefWriter can step through both kinds with one index.
    std::vector<std::vector<GameObject*>> refs;
    void Ref(const char*, RefSlot slot) override {
        refs.push_back({slot.read ? slot.read(slot.field) : nullptr});
    }
    void RefList(const char*, RefSlot, std::vector<GameObject*>& current,
                 void (*)(void*, const std::vector<GameObject*>&, bool&)) override {
        refs.push_back(current);
    }
};

// Sets the copy's references: objects of the subtree map to their copies, others stay.
class RefWriter : public RefOnlyVisitor {
public:
    // Both arguments are held by reference and must outlive the writer. A writer serves one
    // component, because next_ is never reset.
    RefWriter(const std::vector<std::vector<GameObject*>>& refs,
              const std::unordered_map<GameObject*, GameObject*>& map)
        : refs_(refs), map_(map) {}
    void Ref(const char*, RefSlot slot) override {
        // If the copy shows more reference fields than were read, the extra ones keep what they
        // hold.
        if (next_ >= refs_.size() || refs_[next_].empty()) return;
        slot.assign(slot.field, Map(refs_[next_++][0]));
    }
    void RefList(const char*, RefSlot slot, std::vector<GameObject*>&,
                 void (*assignAll)(void*, const std::vector<GameObject*>&, bool&)) override {
        if (next_ >= refs_.size()) return;
        std::vector<GameObject*> mapped;
        for (GameObject* go : refs_[next_++]) mapped.push_back(Map(go));
        bool ok = true;
        assignAll(slot.field, mapped, ok);
    }

private:
    // Objects outside the subtree are not in the map and come back unchanged, as does null.
    GameObject* Map(GameObject* go) const {
        auto it = map_.find(go);
        return it == map_.end() ? go : it->second;
    }
    const std::vector<std::vector<GameObject*>>& refs_;
    const std::unordered_map<GameObject*, GameObject*>& map_;
    size_t next_ = 0;
};

// Lists each original with its copy, parents before children. Children are matched by index, which
// works because Build creates them in the original's order; surplus children on either side are
// left out.
void Pair(GameObject* a, GameObject* b, std::vector<std::pair<GameObject*, GameObject*>>& out) {
    out.emplace_back(a, b);
    const auto& ca = a->transform()->children();
    const auto& cb = b->transform()->children();
    for (size_t i = 0; i < ca.size() && i < cb.size(); ++i)
        Pair(ca[i]->gameObject(), cb[i]->gameObject(), out);
}

// Builds the copy of one object and its children, as the template loader would build them from
// the written form: the same objects, kinds and values, with no text in between.
class Prototype {
public:
    // `root` serves only to name the copied object in error messages.
    Prototype(Scene& scene, const ComponentRegistry& registry, GameObject* root)
        : scene_(scene), registry_(registry), root_(root) {}

    GameObject* Build(GameObject* original, Transform* parent) {
        GameObject* go = scene_.CreateGameObject(original->name(), parent);
        // Only the root of the copy is recorded, since all later objects are created beneath it;
        // Abandon starts from there.
        if (built_.empty()) built_.push_back(go);
        go->SetTag(original->tag());
        go->SetLayer(original->layer());
        if (!original->activeSelf()) go->SetActive(false);

        Transform* from = original->transform();
        const auto& comps = original->components();
        if (registry_.rectTransformFactory()) {
            // The copy gets a rect transform if the original has one, if its new parent has one,
            // or if one of its components is of a kind that calls for one. So a plain object
            // copied under a rect parent becomes rect too.
            bool rect = Transform::IsRect(from) || Transform::IsRect(parent);
            for (const auto& c : comps)
                if (c.get() != from && registry_.IsRectRootKind(c->kindName())) rect = true;
            if (rect) registry_.rectTransformFactory()(*go);
        }
        // Fetched after the factory has run, so that t is the transform the object ends up with.
        Transform* t = go->transform();
        t->SetLocalPosition(Canon(from->localPosition()));
        t->SetLocalRotation(FieldTape::Canonical(from->localRotation()));
        t->SetLocalScale(Canon(from->localScale()));
        // The three setters cover what both kinds share; the remaining fields of a rect transform
        // go through the tape, and only when both sides are rect.
        if (Transform::IsRect(from) && Transform::IsRect(t)) {
            tape_.Record(*from);
            tape_.Apply(*t, nullptr);
        }
        for (const auto& c : comps) {
            if (c.get() == from) continue;
            const char* kind = c->kindName();
            // The original's own transform was skipped above, so another component of a transform
            // kind is an error rather than something to create.
            if (std::string_view(kind) == "Transform" ||
                (Transform::IsRect(t) && std::string_view(kind) == t->kindName()))
                throw AssetError(where(), "", std::string("a second transform (") + kind + ")");
            Component* copy = registry_.Create(kind, *go);
            if (!copy) throw AssetError(where(), "", std::string("unknown component kind \"") + kind + "\"");
            // Only a disabled state is carried over, and before the fields are applied; otherwise
            // the copy stays as Create left it.
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled())
                if (auto* cb = dynamic_cast<Behaviour*>(copy)) cb->SetEnabled(false);
            // The tape is shared by all components, so each Record must be followed by its Apply
            // before the next Record. Children are built after this loop for the same reason:
            // their recording overwrites the tape.
            tape_.Record(*c);
            tape_.Apply(*copy, c.get());
        }
        for (Transform* child : from->children()) Build(child->gameObject(), t);
        return go;
    }

    // Takes down a partly built copy. Nothing happens if no object was created, and clearing the
    // list makes a second call harmless.
    void Abandon() {
        for (GameObject* go : built_) {
            go->SetActive(false);
            scene_.Destroy(go);
        }
        built_.clear();
    }

private:
    static Vector3 Canon(Vector3 v) {
        return {FieldTape::Canonical(v.x), FieldTape::Canonical(v.y), FieldTape::Canonical(v.z)};
    }

    std::string where() const { return "copy of " + root_->path(); }

    Scene& scene_;
    const ComponentRegistry& registry_;
    GameObject* root_;
    std::vector<GameObject*> built_;
    // One tape for every clone: its storage is kept from copy to copy.
    static inline thread_local FieldTape tape_;
};

}  // namespace

GameObject* ObjectCloner::Copy(GameObject* original, Transform* parent, const ComponentRegistry& registry,
                               const Vector3* position, const Quaternion* rotation) {
    if (!original) throw AssetError("nothing to copy");
    Scene& scene = *original->scene();
    Prototype prototype(scene, registry, original);
    GameObject* copy = nullptr;
    {
        // Building, linking and placing all happen inside this scope, and Activate is called after
        // it closes, so it receives a complete copy.
        Scene::ConstructionScope scope(scene);
        try {
            copy = prototype.Build(original, parent);
        } catch (...) {
            prototype.Abandon();
            throw;
        }
        std::vector<std::pair<GameObject*, GameObject*>> pairs;
        Pair(original, copy, pairs);
        std::unordered_map<GameObject*, GameObject*> map;
        // The map is completed before any reference is written, because a reference may point
        // forward: if the first child refers to the second, the second's copy must already be
        // known.
        for (auto& [a, b] : pairs) map[a] = b;
        for (auto& [a, b] : pairs) {
            const auto& ca = a->components();
            const auto& cb = b->components();
            for (size_t i = 0; i < ca.size() && i < cb.size(); ++i) {
                // Components are matched by index, and a pair of different kinds is skipped, as
                // when a plain transform was copied as a rect one; their reference fields would
                // not correspond.
                if (std::string_view(ca[i]->kindName()) != cb[i]->kindName()) continue;
                RefReader reader;
                ca[i]->Reflect(reader);
                RefWriter writer(reader.refs, map);
                cb[i]->Reflect(writer);
            }
        }
        // Replaces the placement Build took from the original; a null pointer keeps that one.
        if (position) copy->transform()->SetPosition(*position);
        if (rotation) copy->transform()->SetRotation(*rotation);
    }
    scene.Activate(copy);
    return copy;
}

// Leaves errors to the caller, and takes the registry as an argument where the Clone overloads use
// the global one.
GameObject* ObjectCloner::CloneOrThrow(GameObject* original, Transform* parent,
                                       const ComponentRegistry& registry) {
    return Copy(original, parent, registry, nullptr, nullptr);
}

// An AssetError, including the one for a null original, is logged and becomes a null result, so
// callers must check for it. Other exceptions pass through.
GameObject* ObjectCloner::Clone(GameObject* original, Transform* parent) {
    try {
        return Copy(original, parent, ComponentRegistry::global(), nullptr, nullptr);
    } catch (const AssetError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

GameObject* ObjectCloner::Clone(GameObject* original, Transform* parent, Vector3 position,
                                Quaternion rotation) {
    try {
        // The parameters are this function's own copies, so their addresses stay valid for the
        // whole call.
        return Copy(original, parent, ComponentRegistry::global(), &position, &rotation);
    } catch (const AssetError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

}  // namespace engine
