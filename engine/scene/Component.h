#pragma once
#include <string>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/Object.h"

namespace engine {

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
    bool isQueuedForDestroy() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    bool destroyQueued_ = false;
};

// Declares kindName() for a component class: ENGINE_COMPONENT(PlayerTankUnit).
#define ENGINE_COMPONENT(Kind)                      \
public:                                             \
    static constexpr const char* kKindName = #Kind; \
    const char* kindName() const override {         \
        return kKindName;                           \
    }

}  // namespace engine
