#pragma once
#include "engine/core/Vector3.h"
#include "engine/physics/ColliderId.h"

namespace engine {

class Collider;

// The closest hit of a ray cast.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    ColliderId id;
    Collider* collider = nullptr;
};

}  // namespace engine
