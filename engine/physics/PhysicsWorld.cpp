/*
 * Holds one record per collider slot and one sweep entry per live collider, sorted by the low z of
 * its bounds. Pose and shape setters write the description, derive the world shape, then refresh
 * the entry and slide it into place. The slot-to-index table, the layer lists and the large list
 * refer to the same slots, so they must change together with the entries. Queries walk either the
 * layer lists or a z window plus the large list, then run exact shape tests. Step sweeps the
 * sorted entries for pairs and compares them with the previous step to find the enters.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/physics/Intersection.h"

namespace engine {

namespace {

// Bit for bit: a pose that only looks equal (0 and -0) may still give other shapes.
bool SameBits(const void* a, const void* b, size_t n) {
    return std::memcmp(a, b, n) == 0;
}

// The first serial fills the high half, so sorting by key sorts by first serial, then by second:
// (2, 9) comes before (3, 1). The cast must come before the shift, as a 32-bit value cannot be
// shifted by 32.
uint64_t PairKey(uint32_t serialA, uint32_t serialB) {
    return (uint64_t(serialA) << 32) | serialB;
}

// The end of a ray segment along one axis; an axis the ray does not move along stays put even for an
// unbounded length (0 * inf would be NaN).
float SegmentEnd(float origin, float direction, float length) {
    return direction == 0.0f ? origin : origin + direction * length;
}

// Whether a ray reaches a box within [0, maxT]: the cheap test before the exact one.
struct RaySlabs {
    Vector3 origin, inv;
    bool parallel[3];
    RaySlabs(Vector3 o, Vector3 d) : origin(o) {
        for (int i = 0; i < 3; ++i) {
            parallel[i] = d[i] == 0.0f;
            inv[i] = parallel[i] ? 0.0f : 1.0f / d[i];
        }
    }
    // Clips the interval [lo, hi] of ray distances against the box one axis at a time; an empty
    // interval is a miss. With origin z 0, direction z 1, a box from z 5 to 7 and maxT 4, lo
    // becomes 5 while hi stays 4, so the answer is false.
    bool Reaches(const Aabb& b, float maxT) const {
        float lo = 0.0f, hi = maxT;
        for (int i = 0; i < 3; ++i) {
            if (parallel[i]) {
                if (origin[i] < b.min[i] || origin[i] > b.max[i]) return false;
                continue;
            }
            float t1 = (b.min[i] - origin[i]) * inv[i], t2 = (b.max[i] - origin[i]) * inv[i];
            // A negative direction meets the max face first, so the two distances are put in near,
            // far order.
            if (t1 > t2) std::swap(t1, t2);
            lo = std::max(lo, t1);
            hi = std::min(hi, t2);
            if (lo > hi) return false;
        }
        return true;
    }
};

}  // namespace

// An id answers only while its slot is alive and the generation matches; otherwise the result is
// null. The pointer goes into records_, so it must not be kept across an Add, which may reallocate
// that vector.
PhysicsWorld::Record* PhysicsWorld::find(ColliderId id) {
    if (id.slot >= records_.size()) return nullptr;
    Record& r = records_[id.slot];
    return r.alive && r.generation == id.generation ? &r : nullptr;
}

const PhysicsWorld::Record* PhysicsWorld::find(ColliderId id) const {
    return const_cast<PhysicsWorld*>(this)->find(id);
}

ColliderId PhysicsWorld::Add(const ColliderDesc& desc) {
    uint32_t slot;
    // The slot freed last is reused first. A new slot grows records_, entryOf_ and layerIndexOf_
    // together, since all three are indexed by slot.
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
        entryOf_.push_back(0);
        layerIndexOf_.push_back(0);
    }
    Record& r = records_[slot];
    r.desc = desc;
    r.alive = true;
    // A reused slot still gets a fresh serial, so creation order is read from serials and not from
    // slot numbers.
    r.serial = nextSerial_++;
    Derive(r);
    entryOf_[slot] = static_cast<uint32_t>(entries_.size());
    // The entry goes to the end, whatever its z, and UpdateEntry slides it into order. Its flags
    // start at 0 so that UpdateEntry takes it as not yet large and adds the slot to large_ if it
    // is.
    entries_.push_back({r.bounds, slot, 0, 0});
    JoinLayer(slot, LayerBucket(r.desc.layer));
    UpdateEntry(slot);
    return {slot, r.generation};
}

void PhysicsWorld::Remove(ColliderId id) {
    Record* r = find(id);
    if (!r) return;
    // Contacts are matched by slot alone, so they have to go before the slot can be handed to
    // another collider.
    EndContactsOf(id.slot);
    LeaveLayer(id.slot, LayerBucket(r->desc.layer));
    r->alive = false;
    r->desc.owner = nullptr;
    // Makes every id given out for this collider stale before the slot is reused.
    ++r->generation;
    // Erasing keeps the order but moves the later entries down one place, so their indices are
    // rewritten from the gap on. Removing index 2 of 5 renumbers the entries now at 2 and 3.
    entries_.erase(entries_.begin() + entryOf_[id.slot]);
    for (size_t i = entryOf_[id.slot]; i < entries_.size(); ++i) entryOf_[entries_[i].slot] = uint32_t(i);
    freeSlots_.push_back(id.slot);
    // Runs after the erase because it rebuilds from entries_: this drops the slot from large_ and
    // lets the widest regular extent shrink again.
    Reclassify();
}

bool PhysicsWorld::Contains(ColliderId id) const {
    return find(id) != nullptr;
}

void PhysicsWorld::SetPose(ColliderId id, Vector3 position, Quaternion rotation, Vector3 scale) {
    Record* r = find(id);
    if (!r) return;
    // Parts of a moving tree are handed over when anything above them moved, often to the same pose.
    if (SameBits(&r->desc.position, &position, sizeof position) &&
        SameBits(&r->desc.rotation, &rotation, sizeof rotation) &&
        SameBits(&r->desc.scale, &scale, sizeof scale))
        return;
    r->desc.position = position;
    r->desc.rotation = rotation;
    r->desc.scale = scale;
    Derive(*r);
    UpdateEntry(id.slot);
}

// Makes the collider a box whatever it was before; a sphere's radius stays in the description but
// no longer shapes it.
void PhysicsWorld::SetBox(ColliderId id, Vector3 center, Vector3 size) {
    Record* r = find(id);
    if (!r) return;
    r->desc.kind = ShapeKind::Box;
    r->desc.center = center;
    r->desc.size = size;
    Derive(*r);
    UpdateEntry(id.slot);
}

void PhysicsWorld::SetSphere(ColliderId id, Vector3 center, float radius) {
    Record* r = find(id);
    if (!r) return;
    r->desc.kind = ShapeKind::Sphere;
    r->desc.center = center;
    r->desc.radius = radius;
    Derive(*r);
    UpdateEntry(id.slot);
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    // Each pose handed over brings the object's layer along, nearly always the same.
    if (Record* r = find(id); r && r->desc.layer != layer) {
        // Layers outside 0-31 share one bucket, so going from -1 to 40 changes the stored layer
        // but no list. Otherwise the slot must leave first, because joining overwrites the index
        // that leaving needs.
        const uint8_t from = LayerBucket(r->desc.layer), to = LayerBucket(layer);
        if (from != to) {
            LeaveLayer(id.slot, from);
            JoinLayer(id.slot, to);
        }
        r->desc.layer = layer;
        UpdateEntry(id.slot);
    }
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    if (Record* r = find(id); r && r->desc.isTrigger != isTrigger) {
        r->desc.isTrigger = isTrigger;
        UpdateEntry(id.slot);
    }
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Record* r = find(id);
    if (!r || r->desc.enabled == enabled) return;
    r->desc.enabled = enabled;
    // Dropping the pairs from current_ is what makes a later overlap count as an enter. The entry
    // itself stays in the sorted list with its enabled flag cleared.
    if (!enabled) EndContactsOf(id.slot);
    UpdateEntry(id.slot);
}

const ColliderDesc* PhysicsWorld::desc(ColliderId id) const {
    const Record* r = find(id);
    return r ? &r->desc : nullptr;
}

Collider* PhysicsWorld::owner(ColliderId id) const {
    const Record* r = find(id);
    return r ? r->desc.owner : nullptr;
}

bool PhysicsWorld::enabled(ColliderId id) const {
    const Record* r = find(id);
    return r && r->desc.enabled;
}

Obb PhysicsWorld::worldBox(ColliderId id) const {
    const Record* r = find(id);
    return r ? r->box : Obb();
}

Sphere PhysicsWorld::worldSphere(ColliderId id) const {
    const Record* r = find(id);
    return r ? r->sphere : Sphere();
}

Aabb PhysicsWorld::bounds(ColliderId id) const {
    const Record* r = find(id);
    return r ? r->bounds : Aabb();
}

void PhysicsWorld::SetLargeExtent(float zExtent) {
    largeExtent_ = zExtent;
    // The flags on the entries were set against the old limit, so all of them are judged again.
    Reclassify();
}

// Fills in the shape of the current kind and the bounds; the other shape keeps its old value, so
// readers must check the kind first.
void PhysicsWorld::Derive(Record& r) {
    const ColliderDesc& d = r.desc;
    Quaternion q = d.rotation;
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Only the local copy is normalized, and only when its squared length is off by more than
    // 1e-6; the description keeps the rotation as it was given.
    if (std::fabs(n - 1.0f) > 1e-6f) q = q.normalized();
    Vector3 center = d.position;
    if (d.center.x != 0.0f || d.center.y != 0.0f || d.center.z != 0.0f)
        center += q * Vector3::Scale(d.scale, d.center);
    if (d.kind == ShapeKind::Box) {
        Vector3 s = Vector3::Scale(d.scale, d.size);
        // Absolute values keep the half extents from going negative under a mirrored scale: scale
        // x -2 with size x 1 gives a half extent of 1.
        r.box = Obb(center, q, {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f});
        r.bounds = r.box.Bounds();
    } else {
        // A sphere stays round: the largest scale axis sets its radius.
        float k = std::max({std::fabs(d.scale.x), std::fabs(d.scale.y), std::fabs(d.scale.z)});
        // With scale (1, -3, 2) and radius 0.5, k is 3 and the world radius 1.5.
        r.sphere = {center, std::fabs(d.radius) * k};
        r.bounds = r.sphere.Bounds();
    }
}

void PhysicsWorld::UpdateEntry(uint32_t slot) {
    const Record& r = records_[slot];
    const size_t index = entryOf_[slot];
    SweepEntry& e = entries_[index];
    // Read before the flags are overwritten below, as it tells whether the slot is already in
    // large_; without it a slot could be listed twice or never taken out.
    const bool wasLarge = e.flags & kLarge;
    e.bounds = r.bounds;
    e.layer = r.desc.layer >= 0 && r.desc.layer < 32 ? static_cast<uint8_t>(r.desc.layer) : kNoLayer;
    e.flags = (r.desc.enabled ? kEnabled : 0) | (r.desc.isTrigger ? kTrigger : 0);
    const float extent = r.bounds.max.z - r.bounds.min.z;
    if (extent > largeExtent_) {
        e.flags |= kLarge;
        if (!wasLarge) large_.push_back(slot);
    } else {
        if (wasLarge) large_.erase(std::find(large_.begin(), large_.end(), slot));
        maxRegularExtent_ = std::max(maxRegularExtent_, extent);
    }
    // Comes last because it sorts by the bounds just copied, and because e may refer to another
    // collider's entry once entries have shifted.
    Place(index);
}

// One insertion-sort step: it expects the rest of the list to be in order and shifts neighbours
// into the gap until the entry fits. With low ends 1, 4, 6, 9 and the 4 changed to 7, the 6 moves
// down and the list reads 1, 6, 7, 9. The entry is copied first since the first shift overwrites
// it, and each shifted neighbour gets its new index.
void PhysicsWorld::Place(size_t i) {
    const SweepEntry e = entries_[i];
    const float z = e.bounds.min.z;
    while (i > 0 && entries_[i - 1].bounds.min.z > z) {
        entries_[i] = entries_[i - 1];
        entryOf_[entries_[i].slot] = uint32_t(i);
        --i;
    }
    while (i + 1 < entries_.size() && entries_[i + 1].bounds.min.z < z) {
        entries_[i] = entries_[i + 1];
        entryOf_[entries_[i].slot] = uint32_t(i);
        ++i;
    }
    entries_[i] = e;
    entryOf_[e.slot] = uint32_t(i);
}

// Bounds do not change here, so the order of entries_ stays valid and only flags, large_ and the
// widest extent are redone.
void PhysicsWorld::Reclassify() {
    large_.clear();
    maxRegularExtent_ = 0.0f;
    for (SweepEntry& e : entries_) {
        const float extent = e.bounds.max.z - e.bounds.min.z;
        if (extent > largeExtent_) {
            e.flags |= kLarge;
            large_.push_back(e.slot);
        } else {
            e.flags &= uint8_t(~kLarge);
            maxRegularExtent_ = std::max(maxRegularExtent_, extent);
        }
    }
}

// Slots without a valid layer go to list 32 and set no bit in occupiedLayers_, so no mask ever
// reaches them through the lists.
void PhysicsWorld::JoinLayer(uint32_t slot, uint8_t bucket) {
    std::vector<uint32_t>& list = layerSlots_[bucket == kNoLayer ? 32 : bucket];
    layerIndexOf_[slot] = static_cast<uint32_t>(list.size());
    list.push_back(slot);
    if (bucket != kNoLayer) occupiedLayers_ |= 1u << bucket;
}

void PhysicsWorld::LeaveLayer(uint32_t slot, uint8_t bucket) {
    std::vector<uint32_t>& list = layerSlots_[bucket == kNoLayer ? 32 : bucket];
    const uint32_t i = layerIndexOf_[slot];
    // The last slot fills the gap, which keeps removal constant in time: taking 7 out of {7, 3, 9}
    // leaves {9, 3} with 9 at index 0. If the slot is itself the last one, it is copied onto
    // itself and then popped.
    list[i] = list.back();
    layerIndexOf_[list[i]] = i;
    list.pop_back();
    if (list.empty() && bucket != kNoLayer) occupiedLayers_ &= ~(1u << bucket);
}

size_t PhysicsWorld::Members(LayerMask mask) const {
    size_t n = 0;
    // Each turn clears the lowest set bit, so bits 10100 visit layers 2 and 4. Masking with the
    // occupied layers skips the empty lists.
    for (uint32_t bits = mask.value & occupiedLayers_; bits; bits &= bits - 1)
        n += layerSlots_[std::countr_zero(bits)].size();
    return n;
}

bool PhysicsWorld::UseLayers(size_t members, const Aabb& q, size_t& first) const {
    constexpr size_t kFew = 4;
    if (members <= kFew) return true;
    // A regular entry starting more than the widest regular extent below the query ends before the
    // query begins. With a query from z 10 and a widest extent of 3, the window starts at z 7.
    // Large entries break this rule, hence their own list.
    first = size_t(std::lower_bound(entries_.begin(), entries_.end(), q.min.z - maxRegularExtent_,
                                    [](const SweepEntry& e, float z) { return e.bounds.min.z < z; }) -
                   entries_.begin());
    // The window holds more than `members` entries when the one that many places on still begins
    // inside the query's reach.
    const size_t past = first + members;
    return past < entries_.size() && entries_[past].bounds.min.z <= q.max.z;
}

void PhysicsWorld::EndContactsOf(uint32_t slot) {
    // Erasing keeps the remaining pairs in key order, which the merge in Step depends on.
    std::erase_if(current_, [slot](const ContactPair& p) { return p.a.slot == slot || p.b.slot == slot; });
}

bool PhysicsWorld::Overlaps(const Record& a, const Record& b) const {
    bool boxA = a.desc.kind == ShapeKind::Box, boxB = b.desc.kind == ShapeKind::Box;
    if (boxA && boxB) return Intersection::ObbObb(a.box, b.box);
    if (boxA) return Intersection::SphereObb(b.sphere, a.box);
    if (boxB) return Intersection::SphereObb(a.sphere, b.box);
    return Intersection::SphereSphere(a.sphere, b.sphere);
}

void PhysicsWorld::Step() {
    next_.clear();
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        const SweepEntry& e = entries_[i];
        if (!(e.flags & kEnabled)) continue;
        // Starting at i + 1 visits each pair once. The list is sorted by low z, so the first entry
        // that starts beyond e's far end rules out all later ones. Large entries are swept here
        // like the others.
        for (size_t j = i + 1; j < n && entries_[j].bounds.min.z <= e.bounds.max.z; ++j) {
            const SweepEntry& f = entries_[j];
            // A pair counts only when at least one of the two is a trigger.
            if (!(f.flags & kEnabled) || !((e.flags | f.flags) & kTrigger)) continue;
            if (!e.bounds.Overlaps(f.bounds)) continue;
            const Record& ra = records_[e.slot];
            const Record& rb = records_[f.slot];
            if (!Overlaps(ra, rb)) continue;
            // The older collider goes first whichever lies lower in z, so a pair keeps its key
            // from step to step: serials 9 and 4 are stored as (4, 9).
            bool aFirst = ra.serial < rb.serial;
            uint32_t sa = aFirst ? e.slot : f.slot, sb = aFirst ? f.slot : e.slot;
            next_.push_back({idOf(sa), idOf(sb), PairKey(records_[sa].serial, records_[sb].serial)});
        }
    }
    std::sort(next_.begin(), next_.end(),
              [](const ContactPair& x, const ContactPair& y) { return x.key < y.key; });

    // Contacts in this step and not in the last one are the enters.
    enters_.clear();
    // Both lists are sorted by key, so one forward walk finds what is new: keys 3, 7 before and 3,
    // 5, 7 now give 5 as the only enter.
    size_t j = 0;
    for (const ContactPair& p : next_) {
        while (j < current_.size() && current_[j].key < p.key) ++j;
        if (j < current_.size() && current_[j].key == p.key) continue;
        enters_.push_back(p);
    }
    // Swapping keeps the capacity of both buffers; the old contacts left in next_ are cleared at
    // the next Step.
    std::swap(current_, next_);
}

// Exactly one of box and sphere is expected to be set: without a box the sphere is dereferenced
// unchecked.
bool PhysicsWorld::OverlapsQuery(const Record& r, const Obb* box, const Sphere* sphere) const {
    if (box) {
        return r.desc.kind == ShapeKind::Box ? Intersection::ObbObb(*box, r.box)
                                             : Intersection::SphereObb(r.sphere, *box);
    }
    return r.desc.kind == ShapeKind::Box ? Intersection::SphereObb(*sphere, r.box)
                                         : Intersection::SphereSphere(*sphere, r.sphere);
}

// The bounds q must enclose the query shape, because colliders outside q are dropped before the
// exact test.
int PhysicsWorld::Overlap(const Aabb& q, const Obb* box, const Sphere* sphere, LayerMask mask,
                          std::vector<ColliderId>& out) {
    out.clear();
    const size_t members = Members(mask);
    if (members == 0) return 0;
    size_t first = 0;
    if (UseLayers(members, q, first)) {
        // Fewer on the asked layers than along the window: those alone, large or not.
        for (uint32_t bits = mask.value & occupiedLayers_; bits; bits &= bits - 1) {
            for (uint32_t slot : layerSlots_[std::countr_zero(bits)]) {
                const SweepEntry& e = entries_[entryOf_[slot]];
                if (!(e.flags & kEnabled) || !e.bounds.Overlaps(q)) continue;
                if (OverlapsQuery(records_[slot], box, sphere)) out.push_back(idOf(slot));
            }
        }
    } else {
        for (size_t i = first; i < entries_.size() && entries_[i].bounds.min.z <= q.max.z; ++i) {
            const SweepEntry& e = entries_[i];
            // Passes entries that are enabled and not large: flags 3 give 1 and pass, flags 5 give
            // 5 and are skipped. The loop over large_ below covers those, so none is reported
            // twice.
            if ((e.flags & (kEnabled | kLarge)) != kEnabled || !mask.Contains(e.layer)) continue;
            if (!e.bounds.Overlaps(q)) continue;
            if (OverlapsQuery(records_[e.slot], box, sphere)) out.push_back(idOf(e.slot));
        }
        for (uint32_t slot : large_) {
            const Record& r = records_[slot];
            if (!r.desc.enabled || !mask.Contains(r.desc.layer) || !r.bounds.Overlaps(q)) continue;
            if (OverlapsQuery(r, box, sphere)) out.push_back(idOf(slot));
        }
    }
    // The two paths find colliders in different orders; sorting by serial makes the answer
    // independent of the path taken.
    std::sort(out.begin(), out.end(), [this](ColliderId x, ColliderId y) {
        return records_[x.slot].serial < records_[y.slot].serial;
    });
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, LayerMask mask,
                             std::vector<ColliderId>& out) {
    Obb box(center, rotation, {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)});
    return Overlap(box.Bounds(), &box, nullptr, mask, out);
}

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<ColliderId>& out) {
    Sphere sphere{center, std::fabs(radius)};
    return Overlap(sphere.Bounds(), nullptr, &sphere, mask, out);
}

// Walks the colliders once for all masks together and keeps a separate best hit for each mask. The
// outputs are written only at the end.
template <size_t N>
unsigned PhysicsWorld::CastRays(Vector3 origin, Vector3 direction, float maxDistance,
                                const LayerMask (&masks)[N], RaycastHit* const (&outs)[N]) {
    Vector3 dir = direction.normalized();
    // The negated comparison turns away NaN as well as negative lengths.
    if (dir == Vector3::zero() || !(maxDistance >= 0.0f)) return 0;
    Vector3 end{SegmentEnd(origin.x, dir.x, maxDistance), SegmentEnd(origin.y, dir.y, maxDistance),
                SegmentEnd(origin.z, dir.z, maxDistance)};
    Aabb q{Vector3::Min(origin, end), Vector3::Max(origin, end)};

    LayerMask any;
    for (const LayerMask& m : masks) any = any | m;
    std::array<float, N> best;
    std::array<uint32_t, N> bestSlot;
    std::array<RayContact, N> bestContact;
    best.fill(std::numeric_limits<float>::infinity());
    bestSlot.fill(ColliderId::kNoSlot);
    // Made for the first collider near the ray: most short rays have none.
    std::optional<RaySlabs> slabs;
    auto consider = [&](uint32_t slot) {
        const Record& r = records_[slot];
        if (!slabs) slabs.emplace(origin, dir);
        // The farthest best among the masks that hold this collider's layer: past it no answer changes.
        float reach = 0.0f;
        // With maxDistance 100, a first mask whose best is 20 and a second with no hit yet, a
        // collider on both masks is tried up to 100, but one only on the first mask up to 20.
        for (size_t i = 0; i < N; ++i)
            if (masks[i].Contains(r.desc.layer)) reach = std::max(reach, std::min(best[i], maxDistance));
        // Slack so that rounding in the box's bounds never drops a hit the exact test would find.
        if (!slabs->Reaches(r.bounds, reach + reach * 1e-5f + 1e-5f)) return;
        RayContact c;
        bool hit = r.desc.kind == ShapeKind::Box
                       ? Intersection::RayObb(origin, dir, maxDistance, r.box, c)
                       : Intersection::RaySphere(origin, dir, maxDistance, r.sphere, c);
        if (!hit) return;
        for (size_t i = 0; i < N; ++i) {
            if (!masks[i].Contains(r.desc.layer)) continue;
            // Equal distances go to the older collider so the answer does not depend on the sort.
            if (c.distance < best[i] || (c.distance == best[i] && r.serial < records_[bestSlot[i]].serial)) {
                best[i] = c.distance;
                bestSlot[i] = slot;
                bestContact[i] = c;
            }
        }
    };
    const size_t members = Members(any);
    if (members == 0) return 0;
    size_t first = 0;
    if (UseLayers(members, q, first)) {
        // As below: a large collider is tried whatever the segment's bounds.
        for (uint32_t bits = any.value & occupiedLayers_; bits; bits &= bits - 1) {
            for (uint32_t slot : layerSlots_[std::countr_zero(bits)]) {
                const SweepEntry& e = entries_[entryOf_[slot]];
                if (!(e.flags & kEnabled) || (!(e.flags & kLarge) && !e.bounds.Overlaps(q))) continue;
                consider(slot);
            }
        }
    } else {
        // Large entries are left to the loop below, since one that starts far before the window
        // would be missed here.
        for (size_t i = first; i < entries_.size() && entries_[i].bounds.min.z <= q.max.z; ++i) {
            const SweepEntry& e = entries_[i];
            if ((e.flags & (kEnabled | kLarge)) != kEnabled || !any.Contains(e.layer)) continue;
            if (e.bounds.Overlaps(q)) consider(e.slot);
        }
        // These are not compared with the segment's bounds; the slab test in consider turns away
        // those the ray does not reach.
        for (uint32_t slot : large_) {
            const Record& r = records_[slot];
            if (r.desc.enabled && any.Contains(r.desc.layer)) consider(slot);
        }
    }
    unsigned found = 0;
    for (size_t i = 0; i < N; ++i) {
        if (bestSlot[i] == ColliderId::kNoSlot) continue;
        RaycastHit& out = *outs[i];
        out.point = bestContact[i].point;
        out.normal = bestContact[i].normal;
        out.distance = bestContact[i].distance;
        out.id = idOf(bestSlot[i]);
        out.collider = records_[bestSlot[i]].desc.owner;
        found |= 1u << i;
    }
    return found;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                           RaycastHit& out) {
    const LayerMask masks[1] = {mask};
    RaycastHit* const outs[1] = {&out};
    return CastRays(origin, direction, maxDistance, masks, outs) != 0;
}

unsigned PhysicsWorld::RaycastPair(Vector3 origin, Vector3 direction, float maxDistance, LayerMask firstMask,
                                   LayerMask secondMask, RaycastHit& first, RaycastHit& second) {
    const LayerMask masks[2] = {firstMask, secondMask};
    RaycastHit* const outs[2] = {&first, &second};
    return CastRays(origin, direction, maxDistance, masks, outs);
}

}  // namespace engine
