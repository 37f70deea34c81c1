#pragma once
#include <cstdint>

#include "engine/physics/ColliderId.h"

namespace engine {

// Two overlapping colliders, at least one a trigger. `a` is the one created first.
struct ContactPair {
    ColliderId a;
    ColliderId b;
    uint64_t key = 0;  // creation serials of a and b: orders pairs stably
};

}  // namespace engine
