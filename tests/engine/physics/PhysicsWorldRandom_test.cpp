// The world against brute force: every query and every step's contacts must be exactly what testing all
// colliders one by one with the exact tests gives, through moves, switches, layer changes and removals.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "RandomShapes.h"
#include "engine/physics/Intersection.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using physics_test::RandomShapes;

namespace {

struct Model {
    ColliderId id;
    uint64_t order;  // creation order
};

// The slow reference answer. It keeps references to the world and the live list, so it sees each
// change without being rebuilt, and both must outlive it. Poses and shapes are read back from the
// world and judged by the same exact tests, so a mismatch points at how the world finds or orders
// its results. Results come out in list order, so the list must stay in creation order.
class BruteForce {
public:
    BruteForce(PhysicsWorld& w, std::vector<Model>& live) : world_(w), live_(live) {}

    bool Overlaps(ColliderId a, ColliderId b) const {
        const ColliderDesc& da = *world_.desc(a);
        const ColliderDesc& db = *world_.desc(b);
        bool boxA = da.kind == ShapeKind::Box, boxB = db.kind == ShapeKind::Box;
        if (boxA && boxB) return Intersection::ObbObb(world_.worldBox(a), world_.worldBox(b));
        // SphereObb takes the sphere first, so the arguments swap when a is the box.
        if (boxA) return Intersection::SphereObb(world_.worldSphere(b), world_.worldBox(a));
        if (boxB) return Intersection::SphereObb(world_.worldSphere(a), world_.worldBox(b));
        return Intersection::SphereSphere(world_.worldSphere(a), world_.worldSphere(b));
    }
    // The filter for queries. Triggers pass like any other collider; contacts do not use it, as
    // they ignore layers.
    bool Usable(ColliderId id, LayerMask mask) const {
        return world_.enabled(id) && mask.Contains(world_.desc(id)->layer);
    }
    // Pairs in creation order of their first, then second collider.
    std::vector<std::pair<ColliderId, ColliderId>> Contacts() const {
        std::vector<std::pair<ColliderId, ColliderId>> out;
        for (size_t i = 0; i < live_.size(); ++i)
            for (size_t j = i + 1; j < live_.size(); ++j) {
                ColliderId a = live_[i].id, b = live_[j].id;
                if (!world_.enabled(a) || !world_.enabled(b)) continue;
                // A contact needs at least one trigger; two solid colliders that overlap are not
                // reported.
                if (!world_.desc(a)->isTrigger && !world_.desc(b)->isTrigger) continue;
                if (Overlaps(a, b)) out.push_back({a, b});
            }
        return out;
    }
    template <class Test>
    std::vector<ColliderId> Overlap(LayerMask mask, Test overlaps) const {
        std::vector<ColliderId> out;
        for (const Model& m : live_)
            if (Usable(m.id, mask) && overlaps(m.id)) out.push_back(m.id);
        return out;
    }
    // Each collider is tested over the full maxDistance and the nearest hit is kept. On a miss out
    // stays untouched. The direction must already be normalised, since it goes straight to the
    // exact tests.
    bool Raycast(Vector3 o, Vector3 d, float maxDistance, LayerMask mask, RaycastHit& out) const {
        bool any = false;
        for (const Model& m : live_) {
            if (!Usable(m.id, mask)) continue;
            RayContact c;
            bool hit = world_.desc(m.id)->kind == ShapeKind::Box
                           ? Intersection::RayObb(o, d, maxDistance, world_.worldBox(m.id), c)
                           : Intersection::RaySphere(o, d, maxDistance, world_.worldSphere(m.id), c);
            if (hit &&
                (!any || c.distance < out.distance)) {  // live_ is in creation order: ties keep the older
                any = true;
                out.distance = c.distance;
                out.point = c.point;
                out.normal = c.normal;
                out.id = m.id;
            }
        }
        return any;
    }

private:
    PhysicsWorld& world_;
    std::vector<Model>& live_;
};

struct Scenario {
    RandomShapes r;
    PhysicsWorld world;
    std::vector<Model> live;
    uint64_t made = 0;
    static constexpr float kLength = 120.0f;

    explicit Scenario(unsigned seed) : r(seed) {}

    ColliderDesc RandomDesc() {
        ColliderDesc d;
        d.kind = r.Chance(0.6f) ? ShapeKind::Box : ShapeKind::Sphere;
        d.size = r.InBox({0.2f, 0.2f, 0.2f}, {3, 3, 3});
        d.radius = r.Uniform(0.1f, 1.5f);
        d.center = r.Chance(0.5f) ? Vector3() : r.InBox({-1, -1, -1}, {1, 1, 1});
        // Layers 0, 3, 6, 9, and a few on 12 (as the player's tank is alone on its layer).
        d.layer = r.Chance(0.01f) ? 12 : int(r.Uniform(0, 4)) * 3;
        d.isTrigger = r.Chance(0.35f);
        d.enabled = r.Chance(0.9f);
        // Must come before the floor-tile branch, which resets the scale to one so that the size
        // drawn there is the size in the world.
        RandomPose(d);
        if (r.Chance(0.04f)) {  // a floor tile or a wall: far longer than the rest along z
            d.kind = ShapeKind::Box;
            d.size = {r.Uniform(5, 20), r.Uniform(0.5f, 2), r.Uniform(45, 100)};
            d.scale = Vector3::one();
        }
        return d;
    }
    void RandomPose(ColliderDesc& d) {
        d.position = r.InBox({-8, -3, 0}, {8, 3, kLength});
        d.rotation = r.Chance(0.2f) ? Quaternion::identity() : r.Rotation();
        float s = r.Uniform(0.3f, 2.5f);
        // Half the scales are uniform and positive. The others are drawn per axis from a range
        // that crosses zero, so mirrored and nearly flat shapes turn up as well.
        d.scale = r.Chance(0.5f) ? Vector3(s, s, s) : r.InBox({-2, -2, -2}, {2.5f, 2.5f, 2.5f});
    }
    // Appending keeps live sorted by creation, which the expected order of results depends on.
    void Add() { live.push_back({world.Add(RandomDesc()), made++}); }
};

// Reduces contacts to id pairs but keeps their order, so comparing the vectors checks the order
// too.
std::vector<std::pair<ColliderId, ColliderId>> Pairs(const std::vector<ContactPair>& v) {
    std::vector<std::pair<ColliderId, ColliderId>> out;
    out.reserve(v.size());
    for (const ContactPair& p : v) out.push_back({p.a, p.b});
    return out;
}

}  // namespace

TEST(PhysicsWorldRandom, StepsAndQueriesMatchBruteForce) {
    for (unsigned seed : {1u, 2u, 3u}) {
        Scenario s(seed);
        BruteForce brute(s.world, s.live);
        for (int i = 0; i < 250; ++i) s.Add();
        // A pair is keyed with the older collider first, as Contacts() lists it, so the same two
        // colliders give the same key at each step.
        std::set<std::pair<uint32_t, uint32_t>> previous;  // slots; the model of the last step's contacts
        // Drops the contacts of a removed or disabled collider, so that its next contact counts as
        // an enter. Without this, a new collider that got the same slot would seem to continue the
        // old one's contact.
        auto forget = [&](ColliderId id) {
            std::erase_if(previous, [&](auto& p) { return p.first == id.slot || p.second == id.slot; });
        };
        int enters = 0, queriesWithResults = 0;
        for (int step = 0; step < 40; ++step) {
            // Mutate: removals and additions, then moves, switches, shape, trigger and layer changes.
            for (int k = 0; k < 5; ++k) {
                size_t victim = size_t(s.r.Uniform(0, float(s.live.size() - 1)));
                // Forgetting and removing both read the id from live, so they come before the
                // erase. The erase shifts the later entries down instead of swapping in the last
                // one, which keeps creation order, and the Add keeps the count at 250.
                forget(s.live[victim].id);
                s.world.Remove(s.live[victim].id);
                s.live.erase(s.live.begin() + long(victim));
                s.Add();
            }
            for (Model& m : s.live) {
                // One roll picks at most one kind of change: 30% move, 6% switch on or off, 2%
                // each flip the trigger, change layer or change shape, and the remaining 58% stay
                // as they are.
                float roll = s.r.Uniform(0, 1);
                if (roll < 0.3f) {
                    ColliderDesc d = *s.world.desc(m.id);
                    d.position += s.r.InBox({-1, -1, -1}, {1, 1, 1});
                    if (s.r.Chance(0.3f)) d.rotation = s.r.Rotation();
                    s.world.SetPose(m.id, d.position, d.rotation, d.scale);
                } else if (roll < 0.36f) {
                    bool on = !s.world.enabled(m.id);
                    s.world.SetEnabled(m.id, on);
                    if (!on) forget(m.id);
                    if (s.r.Chance(0.3f)) {  // and straight back again: still a new contact
                        s.world.SetEnabled(m.id, !on);
                        forget(m.id);
                    }
                } else if (roll < 0.38f) {
                    // No forget here, nor for moves, layers and shapes: a contact that still holds
                    // at the next step is the same contact. One that stops holding drops out when
                    // the new set replaces previous.
                    s.world.SetTrigger(m.id, !s.world.desc(m.id)->isTrigger);
                } else if (roll < 0.40f) {
                    s.world.SetLayer(m.id, int(s.r.Uniform(0, 4)) * 3);
                } else if (roll < 0.42f) {
                    // A new shape: boxes grow into floor-tile lengths and shrink back.
                    const ColliderDesc& d = *s.world.desc(m.id);
                    if (d.kind == ShapeKind::Box) {
                        Vector3 size = s.r.InBox({0.2f, 0.2f, 0.2f}, {3, 3, 3});
                        if (s.r.Chance(0.4f)) size.z = s.r.Uniform(45, 100);
                        s.world.SetBox(m.id, d.center, size);
                    } else {
                        s.world.SetSphere(m.id, d.center, s.r.Uniform(0.1f, 3));
                    }
                }
            }

            // Queries see the changes at once, before any step.
            for (int q = 0; q < 30; ++q) {
                // The random masks stay below 8192, which is 13 bits and so covers layers 0 to 12,
                // the range the scenario uses.
                LayerMask mask(s.r.Chance(0.3f) ? 0xFFFFFFFFu : uint32_t(s.r.Uniform(0, 8191)));
                Vector3 o = s.r.InBox({-10, -4, -5}, {10, 4, Scenario::kLength + 5});
                Vector3 d = s.r.Chance(0.5f)
                                ? Vector3(s.r.Uniform(-0.3f, 0.3f), s.r.Uniform(-0.3f, 0.3f), 1).normalized()
                                : s.r.UnitVector();
                float maxDistance =
                    s.r.Chance(0.2f) ? std::numeric_limits<float>::infinity() : s.r.Uniform(1, 150);
                RaycastHit got, want;
                bool gotHit = s.world.Raycast(o, d, maxDistance, mask, got);
                // Distances and normals are compared without tolerance. Normalising a unit vector
                // again can still change its last bits, so the reference gets d.normalized()
                // rather than d.
                ASSERT_EQ(gotHit, brute.Raycast(o, d.normalized(), maxDistance, mask, want))
                    << "seed " << seed << " step " << step;
                if (gotHit) {
                    ++queriesWithResults;
                    EXPECT_EQ(got.id, want.id);
                    EXPECT_EQ(got.distance, want.distance);
                    EXPECT_EQ(got.normal, want.normal);
                }
                // The same segment against a second mask that shares some layers with the first: the
                // one-pass pair gives each mask's own answer and leaves a missed side untouched.
                {
                    // The layers in use are mostly multiples of 3, so rotating by 3 moves each to
                    // the next, and 0x249 flips bits 0, 3, 6 and 9. Mask 0x1 becomes 0x8 ^ 0x249 =
                    // 0x241, layers 0, 6 and 9; a full mask keeps just layer 12 of those in use.
                    const LayerMask other(std::rotl(mask.value, 3) ^ 0x249u);
                    RaycastHit alone;
                    const bool otherHit = s.world.Raycast(o, d, maxDistance, other, alone);
                    RaycastHit first, second;
                    // No real hit has a negative distance, so a side that still holds -1
                    // afterwards was not written.
                    first.distance = second.distance = -1.0f;
                    const unsigned pair = s.world.RaycastPair(o, d, maxDistance, mask, other, first, second);
                    // Bit 0 stands for the first mask and bit 1 for the second, so 3 means both
                    // hit.
                    ASSERT_EQ(pair, (gotHit ? 1u : 0u) | (otherHit ? 2u : 0u))
                        << "seed " << seed << " step " << step;
                    if (gotHit) {
                        EXPECT_EQ(first.id, got.id);
                        EXPECT_EQ(first.point, got.point);
                        EXPECT_EQ(first.normal, got.normal);
                        EXPECT_EQ(first.distance, got.distance);
                    } else {
                        EXPECT_EQ(first.distance, -1.0f);
                    }
                    if (otherHit) {
                        EXPECT_EQ(second.id, alone.id);
                        EXPECT_EQ(second.point, alone.point);
                        EXPECT_EQ(second.normal, alone.normal);
                        EXPECT_EQ(second.distance, alone.distance);
                        EXPECT_EQ(second.collider, alone.collider);
                    } else {
                        EXPECT_EQ(second.distance, -1.0f);
                    }
                }

                // Shared by both overlap queries and not cleared between them, so OverlapSphere
                // has to replace the box query's result, not append to it.
                std::vector<ColliderId> found;
                Quaternion rot = s.r.Chance(0.3f) ? Quaternion::identity() : s.r.Rotation();
                Vector3 half = s.r.InBox({0.1f, 0.1f, 0.1f}, {6, 6, 20});
                s.world.OverlapBox(o, half, rot, mask, found);
                Obb asked(o, rot, half);
                auto wantBox = brute.Overlap(mask, [&](ColliderId id) {
                    return s.world.desc(id)->kind == ShapeKind::Box
                               ? Intersection::ObbObb(asked, s.world.worldBox(id))
                               : Intersection::SphereObb(s.world.worldSphere(id), asked);
                });
                ASSERT_EQ(found, wantBox) << "seed " << seed << " step " << step;
                if (!found.empty()) ++queriesWithResults;

                Sphere ball{o, s.r.Uniform(0.1f, 8)};
                s.world.OverlapSphere(ball.center, ball.radius, mask, found);
                auto wantBall = brute.Overlap(mask, [&](ColliderId id) {
                    return s.world.desc(id)->kind == ShapeKind::Box
                               ? Intersection::SphereObb(ball, s.world.worldBox(id))
                               : Intersection::SphereSphere(ball, s.world.worldSphere(id));
                });
                ASSERT_EQ(found, wantBall) << "seed " << seed << " step " << step;
            }

            // The step must come after all changes and before the contacts are read, so that both
            // sides describe the same state.
            s.world.Step();
            auto want = brute.Contacts();
            ASSERT_EQ(Pairs(s.world.contacts()), want) << "seed " << seed << " step " << step;
            std::vector<std::pair<ColliderId, ColliderId>> wantEnters;
            std::set<std::pair<uint32_t, uint32_t>> now;
            for (auto& p : want) {
                now.insert({p.first.slot, p.second.slot});
                // An enter is a contact absent from the last step's set. Walking want in order
                // gives the enters the same order as the contacts.
                if (!previous.count({p.first.slot, p.second.slot})) wantEnters.push_back(p);
            }
            ASSERT_EQ(Pairs(s.world.enters()), wantEnters) << "seed " << seed << " step " << step;
            enters += int(wantEnters.size());
            // Replaced only after the enters were worked out against the old set.
            previous = std::move(now);
        }
        EXPECT_GT(enters, 200) << "the scenario should make plenty of contacts";
        // Guards against a scenario where nearly everything misses. Each seed makes 40 * 30 = 1200
        // rounds, and a round can count twice, once for the ray and once for the box.
        EXPECT_GT(queriesWithResults, 500);
    }
}
