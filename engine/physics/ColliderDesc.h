#pragma once
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

class Collider;

enum class ShapeKind : uint8_t { Box, Sphere };

// Everything a PhysicsWorld needs to know of a new collider. Shape sizes are in the owner's local space;
// the world pose (position, rotation, scale) of the owning object places them in the world.
struct ColliderDesc {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;                 // local centre
    Vector3 size = Vector3::one();  // box: full size along each local axis
    float radius = 0.5f;            // sphere
    int layer = 0;
    bool isTrigger = false;
    bool enabled = true;
    Collider* owner = nullptr;  // handed back by queries and contacts; never dereferenced here
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
};

}  // namespace engine
