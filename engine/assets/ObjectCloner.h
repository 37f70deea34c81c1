#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class ComponentRegistry;
class GameObject;
class Transform;

// Copies a live subtree: every object with its name, tag, layer, active flag, local pose and
// components, whose fields are copied through Reflect in memory (a FieldTape: the values the
// template form would give back, rotations exactly, with no text in between). References to objects inside
// the subtree point to their copies; references outside it are kept. State that a component does not list in
// Reflect is not copied. An active copy gets Awake and OnEnable inside the call. Every component kind must be
// in the registry.
class ObjectCloner {
public:
    // Throws AssetError (a kind missing from the registry, say).
    static GameObject* CloneOrThrow(GameObject* original, Transform* parent,
                                    const ComponentRegistry& registry);
    // The game's form, with the global registry: a failure is logged and gives nullptr.
    static GameObject* Clone(GameObject* original, Transform* parent = nullptr);
    static GameObject* Clone(GameObject* original, Transform* parent, Vector3 position, Quaternion rotation);

private:
    static GameObject* Copy(GameObject* original, Transform* parent, const ComponentRegistry& registry,
                            const Vector3* position, const Quaternion* rotation);
};

}  // namespace engine
