#pragma once
#include "engine/core/Vector3.h"
#include "engine/physics/Aabb.h"

namespace engine {

// A sphere in world space.
struct Sphere {
    Vector3 center;
    float radius = 0.0f;

    Aabb Bounds() const {
        Vector3 r{radius, radius, radius};
        return {center - r, center + r};
    }
};

}  // namespace engine
