#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// A node of the scene: a name, a tag, a layer, an active flag, a transform and components.
class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l);
    // Changes whenever any object of the program changes layer (lets a caller skip a pass when none did).
    static uint64_t layerVersion();

    bool activeSelf() const { return activeSelf_; }
    // Switched on itself and all its ancestors: kept up to date by every switch and change of parent.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Switching off calls OnDisable on the subtree's enabled behaviours and ends all their tasks.
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool isQueuedForDestroy() const { return destroyQueued_; }

    template <class T>
    T* AddComponent();
    // Adds a component made elsewhere (the data loader's registry).
    Component* AddComponent(std::unique_ptr<Component> c);
    // Swaps the plain transform for a subclass (a UI rectangle) keeping pose, parent and children.
    template <class T>
    T* ReplaceTransform();

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Self first, then children depth first; switched-off objects only with includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then up the parents.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Moves on whenever a component is added, removed or swapped (lets a caller keep a look-up).
    uint32_t componentsVersion() const { return componentsVersion_; }

    // The object's path from the root of its tree.
    std::string path() const { return transform_->path(); }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class Behaviour;
    void OnHierarchyActiveMaybeChanged(bool wasActive);
    void SetupAdded(Component* c);
    void ReplaceTransformWith(std::unique_ptr<Transform> t);
    // The transform has been attached to or detached from a parent: its object's subtree takes the
    // new parent's state.
    static void ParentChanged(Transform* t);
    // Works activeInHierarchy out again from the parent's, down the subtree as far as it changes.
    void RefreshActiveInHierarchy();
    void PropagateActive(bool parentActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeInHierarchy_ = true;
    uint32_t componentsVersion_ = 1;
};

bool Component::isQueuedForDestroy() const {
    return destroyQueued_ || (gameObject_ && gameObject_->destroyQueued_);
}

bool Behaviour::isActiveAndEnabled() const {
    // A behaviour queued for destruction (by itself or with its object) is done: the rest of the
    // frame's passes skip it although it is freed only at the frame's end.
    const GameObject* go = gameObject();
    return enabled_ && go && go->activeInHierarchy_ && !isQueuedForDestroy();
}

// The object as a game object, or nullptr (no run-time type look-up).
inline GameObject* AsGameObject(Object* o) {
    return o && o->isGameObject() ? static_cast<GameObject*>(o) : nullptr;
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>();
    T* c = owned.get();
    if constexpr (std::is_base_of_v<Behaviour, T>) static_cast<Behaviour*>(c)->hookMask_ = HookMaskOf<T>();
    AddComponent(std::move(owned));
    return c;
}

template <class T>
T* GameObject::ReplaceTransform() {
    auto owned = std::make_unique<T>();
    T* t = owned.get();
    ReplaceTransformWith(std::move(owned));
    return t;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (T* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children()) {
        GameObject* go = child->gameObject();
        if (!includeInactive && !go->activeSelf()) continue;
        if (T* t = go->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children()) {
        GameObject* go = child->gameObject();
        if (!includeInactive && !go->activeSelf()) continue;
        for (T* t : go->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

// --- typed reference fields ---------------------------------------------------------------------

namespace detail {
template <class T>
GameObject* ObjectOf(T* p) {
    if (!p) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return p;
    else
        return p->gameObject();
}
template <class T>
T* FromObject(GameObject* go) {
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return go;
    else if constexpr (std::is_same_v<T, Transform>)
        return go->transform();
    else
        return go->GetComponent<T>();
}
template <class T>
const char* KindOf() {
    if constexpr (std::is_same_v<T, GameObject>)
        return "GameObject";
    else if constexpr (requires { T::kKindName; })
        return T::kKindName;
    else
        return "Component";
}
}  // namespace detail

template <class T>
void FieldVisitor::Ref(const char* name, T*& field) {
    RefSlot slot;
    slot.field = &field;
    slot.kind = detail::KindOf<T>();
    slot.assign = [](void* f, GameObject* go) {
        T* t = detail::FromObject<T>(go);
        *static_cast<T**>(f) = t;
        return t != nullptr || go == nullptr;
    };
    slot.read = [](void* f) { return detail::ObjectOf<T>(*static_cast<T**>(f)); };
    Ref(name, slot);
}

template <class T>
void FieldVisitor::RefList(const char* name, std::vector<T*>& field) {
    RefSlot slot;
    slot.field = &field;
    slot.kind = detail::KindOf<T>();
    std::vector<GameObject*> current;
    current.reserve(field.size());
    for (T* p : field) current.push_back(detail::ObjectOf<T>(p));
    RefList(name, slot, current, [](void* f, const std::vector<GameObject*>& objects, bool& ok) {
        auto& out = *static_cast<std::vector<T*>*>(f);
        out.clear();
        ok = true;
        for (GameObject* go : objects) {
            T* t = detail::FromObject<T>(go);
            if (!t && go) ok = false;
            out.push_back(t);
        }
    });
}

}  // namespace engine
