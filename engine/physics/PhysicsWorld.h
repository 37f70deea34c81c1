#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/Aabb.h"
#include "engine/physics/ColliderDesc.h"
#include "engine/physics/ColliderId.h"
#include "engine/physics/ContactPair.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Obb.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Sphere.h"

namespace engine {

// Boxes and spheres on layers: trigger contacts found once per step, and ray, box and sphere queries.
// The broad phase keeps the colliders sorted by the low end of their extent along z (the track), so a
// step sweeps neighbours along z and a query looks only at a window of that list. Colliders much longer
// than the rest along z (floor tiles) are kept aside so they do not widen every window.
// The list is kept sorted as colliders change: a moved collider slides to its new place at once (a few
// places from one step to the next), so a query after a move costs nothing extra. The colliders of each
// layer are listed too: a query for layers with fewer colliders than its window holds (the player's
// tank, the floor) looks only at those.
// Steps and queries allocate nothing once the buffers have grown to the scene's size.
class PhysicsWorld {
public:
    PhysicsWorld() = default;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    ColliderId Add(const ColliderDesc& desc);
    // Removes a collider and ends its contacts; a stale id is ignored.
    void Remove(ColliderId id);
    bool Contains(ColliderId id) const;
    int count() const { return static_cast<int>(entries_.size()); }

    // World pose of the owning object; the collider's shape follows it at once.
    void SetPose(ColliderId id, Vector3 position, Quaternion rotation, Vector3 scale);
    void SetBox(ColliderId id, Vector3 center, Vector3 size);
    void SetSphere(ColliderId id, Vector3 center, float radius);
    void SetLayer(ColliderId id, int layer);
    void SetTrigger(ColliderId id, bool isTrigger);
    // A disabled collider is seen by nothing, and its contacts end at once: enabled again while still
    // overlapping, it enters again at the next step.
    void SetEnabled(ColliderId id, bool enabled);

    // The collider's description with its latest pose; nullptr for a stale id.
    const ColliderDesc* desc(ColliderId id) const;
    Collider* owner(ColliderId id) const;
    bool enabled(ColliderId id) const;
    // The collider's shape in the world (the box of a box collider, the sphere of a sphere collider).
    // An empty shape for a stale id.
    Obb worldBox(ColliderId id) const;
    Sphere worldSphere(ColliderId id) const;
    Aabb bounds(ColliderId id) const;

    // Finds the contacts of this step; enters() then holds those that began with it, in a stable order
    // (by the creation order of the first collider, then of the second).
    void Step();
    const std::vector<ContactPair>& enters() const { return enters_; }
    // Every contact of the latest step, in the same order.
    const std::vector<ContactPair>& contacts() const { return current_; }

    // Closest collider along a ray (direction need not be unit), skipping colliders that hold the origin.
    // Triggers are hit too; only enabled colliders on the mask's layers count.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, RaycastHit& out);
    // Two rays along the same segment with different masks in one pass: bit 0 of the result is set
    // when the first mask's ray hits (answer in `first`), bit 1 for the second; each answer is the one
    // Raycast gives for its mask, and an output whose ray finds nothing is left as it was.
    unsigned RaycastPair(Vector3 origin, Vector3 direction, float maxDistance, LayerMask firstMask,
                         LayerMask secondMask, RaycastHit& first, RaycastHit& second);
    // Colliders overlapping a box or a sphere, in creation order; `out` is cleared first. Returns the count.
    int OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask,
                   std::vector<ColliderId>& out);
    int OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<ColliderId>& out);

    // Colliders longer than this along z are kept out of the sorted windows.
    void SetLargeExtent(float zExtent);

private:
    struct Record {
        ColliderDesc desc;
        uint32_t generation = 0;
        uint32_t serial = 0;
        bool alive = false;
        Obb box;
        Sphere sphere;
        Aabb bounds;
    };
    enum : uint8_t { kEnabled = 1, kTrigger = 2, kLarge = 4 };
    static constexpr uint8_t kNoLayer = 255;  // a layer outside 0-31: on no mask
    struct SweepEntry {
        Aabb bounds;
        uint32_t slot;
        uint8_t layer;
        uint8_t flags;
    };

    Record* find(ColliderId id);
    const Record* find(ColliderId id) const;
    void Derive(Record& r);
    // Copies the record's bounds, layer and switches into its sweep entry and slides the entry to its
    // sorted place.
    void UpdateEntry(uint32_t slot);
    void Place(size_t index);
    // Rebuilds the large list and the widest regular extent from every entry.
    void Reclassify();
    static uint8_t LayerBucket(int layer) {
        return layer >= 0 && layer < 32 ? static_cast<uint8_t>(layer) : kNoLayer;
    }
    void JoinLayer(uint32_t slot, uint8_t bucket);
    void LeaveLayer(uint32_t slot, uint8_t bucket);
    // How many colliders the mask's layers hold, switched off or not.
    size_t Members(LayerMask mask) const;
    // Whether a query looks at the mask's layers' colliders rather than along its window of the sorted
    // list (which begins at `first`): when the layers hold a few, or fewer than the window.
    bool UseLayers(size_t members, const Aabb& q, size_t& first) const;
    void EndContactsOf(uint32_t slot);
    bool Overlaps(const Record& a, const Record& b) const;
    bool OverlapsQuery(const Record& r, const Obb* box, const Sphere* sphere) const;
    int Overlap(const Aabb& bounds, const Obb* box, const Sphere* sphere, LayerMask mask,
                std::vector<ColliderId>& out);
    ColliderId idOf(uint32_t slot) const { return {slot, records_[slot].generation}; }
    // The ray casts for N masks at once; bit i of the result tells whether `outs[i]` was written.
    template <size_t N>
    unsigned CastRays(Vector3 origin, Vector3 direction, float maxDistance, const LayerMask (&masks)[N],
                      RaycastHit* const (&outs)[N]);

    std::vector<Record> records_;
    std::vector<uint32_t> freeSlots_;
    std::vector<SweepEntry> entries_;  // every live collider, sorted by bounds.min.z
    std::vector<uint32_t> entryOf_;    // by slot: the index of its entry in entries_
    std::vector<uint32_t> large_;      // slots of the entries flagged kLarge
    // By layer (the last one for layers outside 0-31): the slots on it, in no order; and by slot its
    // index there.
    std::array<std::vector<uint32_t>, 33> layerSlots_;
    std::vector<uint32_t> layerIndexOf_;
    uint32_t occupiedLayers_ = 0;  // a bit for each of layers 0-31 that holds a collider
    std::vector<ContactPair> current_;
    std::vector<ContactPair> next_;
    std::vector<ContactPair> enters_;
    uint32_t nextSerial_ = 1;
    float largeExtent_ = 40.0f;
    // At least the longest z extent of the regular entries (it may stay above it after a collider shrinks
    // or leaves until the next Remove: a wider window than needed finds the same colliders).
    float maxRegularExtent_ = 0.0f;
};

}  // namespace engine
