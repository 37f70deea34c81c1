#include "engine/scene/Object.h"

namespace engine {
namespace {

using Slot = detail::ObjectSlot;

// Slot 0 is never used so that a default handle (slot 0, generation 0) is always empty.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    detail::objectSlots = &slots;
    return slots;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
uint64_t g_nextInstanceId = 1;

}  // namespace

Object::Object(ObjectKind kind) : instanceId_(g_nextInstanceId++), kind_(kind) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
        // Every slot can be on the free list at most once: room for all of them now means the
        // destructor never allocates (objects die inside frames that must not touch the heap).
        if (free.capacity() < slots.capacity()) free.reserve(slots.capacity());
    }
    slots[slot_].object = this;
    generation_ = slots[slot_].generation;
}

Object::~Object() {
    auto& s = Slots()[slot_];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    FreeSlots().push_back(slot_);
}

uint64_t Object::createdCount() {
    return g_nextInstanceId - 1;
}

}  // namespace engine
