#pragma once
#include <cstdint>

namespace engine {

// Names a collider record of a PhysicsWorld: a slot and the slot's generation, so an id kept after its
// collider was removed never names the collider that reuses the slot.
struct ColliderId {
    static constexpr uint32_t kNoSlot = 0xFFFFFFFFu;
    uint32_t slot = kNoSlot;
    uint32_t generation = 0;

    constexpr bool valid() const { return slot != kNoSlot; }
    constexpr bool operator==(const ColliderId&) const = default;
};

}  // namespace engine
