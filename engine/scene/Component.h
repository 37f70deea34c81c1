#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Object.h"

namespace engine {

class Behaviour;
class GameObject;
class Transform;

// Anything attached to a game object. Owned by its object; created only through AddComponent.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;

    // The kind's name as data files and dumps write it (the class name).
    virtual const char* kindName() const = 0;
    // Lists the serialised fields once: loaders, dumps and clones all use it.
    virtual void Reflect(FieldVisitor& v) { (void)v; }

    // True once Destroy() has queued this component (or its object) for the end of the frame.
    // (Defined in GameObject.h: it reads the object's flag, and is asked many times a frame.)
    inline bool isQueuedForDestroy() const;

    bool isBehaviour() const { return isBehaviour_; }
    // A small number for this component's class, the same for every component of that class; it
    // indexes the tables of ComponentCast.
    uint32_t kindIndex() const { return kindIndex_ != kNoKindIndex ? kindIndex_ : LearnKindIndex(); }

protected:
    Component() : Object(ObjectKind::Component) {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Behaviour;
    static constexpr uint32_t kNoKindIndex = UINT32_MAX;
    uint32_t LearnKindIndex() const;

    GameObject* gameObject_ = nullptr;
    mutable uint32_t kindIndex_ = kNoKindIndex;
    bool destroyQueued_ = false;
    bool isBehaviour_ = false;
};

namespace detail {
// What a cast of a component of one class to T gives: not worked out yet, nothing, or the T at this
// byte offset from the component.
inline constexpr int32_t kCastUnknown = INT32_MIN;
inline constexpr int32_t kCastNone = INT32_MIN + 1;

// One table per type asked for, indexed by the component's kindIndex(). Filled on first sight of each
// class with one dynamic_cast; after that a cast is an array read.
template <class T>
inline std::vector<int32_t> castTable;

// Number of component classes seen so far (the tables grow to it at once).
uint32_t ComponentKindCount();

template <class T>
int32_t LearnCast(Component* c, uint32_t kind) {
    T* t = dynamic_cast<T*>(c);
    int32_t offset =
        t ? static_cast<int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : kCastNone;
    std::vector<int32_t>& table = castTable<T>;
    if (kind >= table.size()) {
        uint32_t want = ComponentKindCount();
        table.resize(want > kind ? want : kind + 1, kCastUnknown);
    }
    table[kind] = offset;
    return offset;
}
}  // namespace detail

// dynamic_cast<T*>(c) with the same result, at the cost of an array read once each class of
// component has been seen as a T (or not) the first time.
template <class T>
T* ComponentCast(Component* c) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, Component>) {
        return c;
    } else if constexpr (std::is_same_v<U, Behaviour>) {
        return c && c->isBehaviour() ? static_cast<U*>(c) : nullptr;
    } else {
        if (!c) return nullptr;
        const uint32_t kind = c->kindIndex();
        const std::vector<int32_t>& table = detail::castTable<U>;
        int32_t offset = kind < table.size() ? table[kind] : detail::kCastUnknown;
        if (offset == detail::kCastUnknown) offset = detail::LearnCast<U>(c, kind);
        if (offset == detail::kCastNone) return nullptr;
        if constexpr (requires(Component * p) { static_cast<U*>(p); })
            return static_cast<U*>(c);
        else  // an interface beside Component: its part of the object sits at the learnt offset
            return reinterpret_cast<U*>(reinterpret_cast<char*>(c) + offset);
    }
}

template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<const T>(const_cast<Component*>(c));
}

// The object as a component, or nullptr (no run-time type look-up).
inline Component* AsComponent(Object* o) {
    return o && o->isComponent() ? static_cast<Component*>(o) : nullptr;
}

// Declares kindName() for a component class: ENGINE_COMPONENT(PlayerTankUnit).
#define ENGINE_COMPONENT(Kind)                      \
public:                                             \
    static constexpr const char* kKindName = #Kind; \
    const char* kindName() const override {         \
        return kKindName;                           \
    }

}  // namespace engine
