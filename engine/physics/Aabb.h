#pragma once
#include "engine/core/Vector3.h"

namespace engine {

// An axis-aligned box in world space, used by the broad phase to reject far pairs cheaply.
struct Aabb {
    Vector3 min;
    Vector3 max;

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

}  // namespace engine
