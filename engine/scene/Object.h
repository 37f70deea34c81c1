#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// What an object is, fixed at construction, so that hot paths can tell game objects from components
// without a run-time type look-up.
enum class ObjectKind : uint8_t { Other, GameObject, Component };

class Object;
namespace detail {
struct ObjectSlot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
// The table behind weak handles (owned by Object.cpp), seen here so that resolving a handle is
// inlined: handles are resolved many times a frame.
inline const std::vector<ObjectSlot>* objectSlots = nullptr;
}  // namespace detail

// Base of everything the scene owns (game objects and components). Each live object holds a slot in
// a global table; weak handles name the slot and its generation, so they read as empty once the
// object is gone, even if the slot has been reused.
class Object {
public:
    explicit Object(ObjectKind kind = ObjectKind::Other);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }
    // Unique for the life of the program; never reused.
    uint64_t instanceId() const { return instanceId_; }
    bool isGameObject() const { return kind_ == ObjectKind::GameObject; }
    bool isComponent() const { return kind_ == ObjectKind::Component; }

    // Resolves a slot and generation to the live object, or nullptr.
    static Object* Resolve(uint32_t slot, uint32_t generation) {
        const std::vector<detail::ObjectSlot>* slots = detail::objectSlots;
        // Slot 0 is never used, so a default handle (slot 0, generation 0) always reads as empty.
        if (!slots || slot == 0 || slot >= slots->size()) return nullptr;
        const detail::ObjectSlot& s = (*slots)[slot];
        return s.generation == generation ? s.object : nullptr;
    }
    // How many objects and components have been made since the program started (lets a caller
    // tell the frames that made something new from those that did not).
    static uint64_t createdCount();

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    uint64_t instanceId_ = 0;
    ObjectKind kind_;
};

// A weak reference to a scene object: empty once the object has been destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* p) { Reset(p); }  // NOLINT: implicit by design, like a pointer
    void Reset(T* p = nullptr) {
        if (p) {
            slot_ = p->slot();
            gen_ = p->generation();
        } else {
            slot_ = 0;
            gen_ = 0;
        }
    }
    T* get() const { return gen_ ? static_cast<T*>(Object::Resolve(slot_, gen_)) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return slot_ == o.slot_ && gen_ == o.gen_; }
    bool operator==(const T* p) const { return get() == p; }

private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace engine
