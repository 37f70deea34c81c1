// The physics world at the game's scale: 300 colliders along a track, 100 of them moving every step.
// Figures: one step with its trigger contacts, a 100-unit ray, box and sphere overlaps, and the heap
// allocations each of them makes once warmed up (must be 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr int kColliders = 300;
constexpr int kMoving = 100;
constexpr float kTrackLength = 300.0f;

struct Track {
    std::mt19937 rng{7};
    PhysicsWorld world;
    std::vector<ColliderId> ids;
    std::vector<Vector3> position, velocity;
    std::vector<Quaternion> rotation;
    long steps = 0;

    float U(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    Track() {
        // Two floor tiles under everything, as the game has.
        for (int i = 0; i < 2; ++i) {
            ColliderDesc floor;
            floor.size = {24, 1, kTrackLength / 2};
            floor.position = {0, -0.5f, kTrackLength / 4 + i * kTrackLength / 2};
            floor.layer = 10;
            ids.push_back(world.Add(floor));
        }
        for (int i = 2; i < kColliders; ++i) {
            ColliderDesc d;
            d.kind = i % 3 == 0 ? ShapeKind::Sphere : ShapeKind::Box;
            d.size = {U(0.5f, 3), U(0.5f, 3), U(0.5f, 3)};
            d.radius = U(0.2f, 1.5f);
            d.position = {U(-10, 10), U(0, 3), U(0, kTrackLength)};
            d.rotation = Quaternion::Euler(0, U(0, 360), 0);
            d.isTrigger = i % 3 != 1;
            d.layer = i % 2 ? 9 : 8;
            ids.push_back(world.Add(d));
        }
        position.resize(ids.size());
        rotation.resize(ids.size());
        velocity.resize(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            position[i] = world.desc(ids[i])->position;
            rotation[i] = world.desc(ids[i])->rotation;
            // Bullets and shells fly fast along the track; tanks and planes drift.
            velocity[i] =
                i % 4 == 0 ? Vector3(U(-1, 1), 0, U(20, 60)) : Vector3(U(-2, 2), U(-0.5f, 0.5f), U(-5, 10));
        }
    }

    // Moves the first kMoving non-floor colliders by one fixed step and steps the world.
    void Step() {
        const float dt = 0.02f;
        static const Quaternion turn = Quaternion::Euler(0, 2, 0);
        for (size_t i = 2; i < 2 + kMoving; ++i) {
            Vector3& p = position[i];
            p += velocity[i] * dt;
            if (p.z > kTrackLength) p.z -= kTrackLength;
            if (p.z < 0) p.z += kTrackLength;
            // Stay on the road: bounce off its sides, its floor and a ceiling.
            if (std::fabs(p.x) > 10) velocity[i].x = -velocity[i].x;
            if (p.y < 0 || p.y > 3) velocity[i].y = -velocity[i].y;
            rotation[i] = rotation[i] * turn;
            world.SetPose(ids[i], p, rotation[i], Vector3::one());
        }
        world.Step();
        ++steps;
    }
};

Track& SharedTrack() {
    static Track t;
    return t;
}

void Measure(benchmark::State& state, long allocationsBefore) {
    state.counters["allocs/iter"] = benchmark::Counter(double(bench::Allocations() - allocationsBefore),
                                                       benchmark::Counter::kAvgIterations);
}

void BM_StepWithContacts(benchmark::State& state) {
    Track& t = SharedTrack();
    for (int i = 0; i < 200; ++i) t.Step();  // let the buffers grow to their working size
    long long before = bench::Allocations();
    size_t contacts = 0, enters = 0;
    for (auto _ : state) {
        t.Step();
        contacts += t.world.contacts().size();
        enters += t.world.enters().size();
    }
    Measure(state, before);
    state.counters["contacts"] = benchmark::Counter(double(contacts), benchmark::Counter::kAvgIterations);
    state.counters["enters"] = benchmark::Counter(double(enters), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StepWithContacts)->Unit(benchmark::kMicrosecond);

struct Probe {
    Vector3 origin, direction;
    Quaternion rotation;
};

std::vector<Probe> Probes(Track& t) {
    std::vector<Probe> probes;
    for (int i = 0; i < 1024; ++i) {
        Vector3 dir = Vector3(t.U(-0.3f, 0.3f), t.U(-0.2f, 0.05f), 1).normalized();
        probes.push_back(
            {{t.U(-8, 8), t.U(0.5f, 3), t.U(0, kTrackLength)}, dir, Quaternion::Euler(0, t.U(0, 360), 0)});
    }
    return probes;
}

void BM_Raycast100(benchmark::State& state) {
    Track& t = SharedTrack();
    t.Step();
    auto probes = Probes(t);
    RaycastHit hit;
    size_t i = 0, hits = 0;
    const LayerMask mask(~0u);
    t.world.Raycast(probes[0].origin, probes[0].direction, 100, mask, hit);
    long long before = bench::Allocations();
    for (auto _ : state) {
        const Probe& p = probes[i++ & 1023];
        hits += t.world.Raycast(p.origin, p.direction, 100, mask, hit);
        benchmark::DoNotOptimize(hit);
    }
    Measure(state, before);
    state.counters["hit rate"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Raycast100)->Unit(benchmark::kMicrosecond);

// A shell looking 2 units ahead for one layer, as every shot in play does twice a frame.
void BM_RaycastShortOneLayer(benchmark::State& state) {
    Track& t = SharedTrack();
    t.Step();
    auto probes = Probes(t);
    RaycastHit hit;
    size_t i = 0, hits = 0;
    const LayerMask mask(1u << 8);
    t.world.Raycast(probes[0].origin, probes[0].direction, 2, mask, hit);
    long long before = bench::Allocations();
    for (auto _ : state) {
        const Probe& p = probes[i++ & 1023];
        hits += t.world.Raycast(p.origin, p.direction, 2, mask, hit);
        benchmark::DoNotOptimize(hit);
    }
    Measure(state, before);
    state.counters["hit rate"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RaycastShortOneLayer)->Unit(benchmark::kMicrosecond);

void BM_OverlapBox(benchmark::State& state) {
    Track& t = SharedTrack();
    t.Step();
    auto probes = Probes(t);
    std::vector<ColliderId> found;
    found.reserve(64);
    const Vector3 half{float(state.range(0)), 2, float(state.range(1))};
    size_t i = 0, total = 0;
    long long before = bench::Allocations();
    for (auto _ : state) {
        const Probe& p = probes[i++ & 1023];
        total += t.world.OverlapBox(p.origin, half, p.rotation, LayerMask(~0u), found);
    }
    Measure(state, before);
    state.counters["found"] = benchmark::Counter(double(total), benchmark::Counter::kAvgIterations);
}
// A small rotated box, and the game's clean-up box (40 x 40 x 8 along the track).
BENCHMARK(BM_OverlapBox)->Args({2, 2})->Args({20, 4})->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
    Track& t = SharedTrack();
    t.Step();
    auto probes = Probes(t);
    std::vector<ColliderId> found;
    found.reserve(64);
    size_t i = 0, total = 0;
    long long before = bench::Allocations();
    for (auto _ : state) {
        const Probe& p = probes[i++ & 1023];
        total += t.world.OverlapSphere(p.origin, float(state.range(0)), LayerMask(~0u), found);
    }
    Measure(state, before);
    state.counters["found"] = benchmark::Counter(double(total), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OverlapSphere)->Arg(3)->Arg(10)->Unit(benchmark::kMicrosecond);

// The same track as scene objects: the step also hands the moved transforms to the world; a query
// made when nothing moved since the last sync skips it.
struct SceneTrack {
    Scene scene;
    Track shape;  // positions and velocities to copy
    std::vector<Transform*> movers;
    SceneTrack() {
        for (size_t i = 0; i < shape.ids.size(); ++i) {
            const ColliderDesc& d = *shape.world.desc(shape.ids[i]);
            GameObject* go = scene.CreateGameObject("c");
            go->SetLayer(d.layer);
            go->transform()->SetPositionAndRotation(d.position, d.rotation);
            Collider* c;
            if (d.kind == ShapeKind::Box) {
                auto* b = go->AddComponent<BoxCollider>();
                b->SetSize(d.size);
                c = b;
            } else {
                auto* s = go->AddComponent<SphereCollider>();
                s->SetRadius(d.radius);
                c = s;
            }
            c->SetIsTrigger(d.isTrigger);
            if (i >= 2 && i < 2 + kMoving) movers.push_back(go->transform());
        }
    }
    void Step() {
        shape.Step();
        for (size_t k = 0; k < movers.size(); ++k) {
            const ColliderDesc& d = *shape.world.desc(shape.ids[k + 2]);
            movers[k]->SetPositionAndRotation(d.position, d.rotation);
        }
    }
};

SceneTrack& SharedSceneTrack() {
    static SceneTrack t;
    return t;
}

void BM_SceneStepAndDispatch(benchmark::State& state) {
    SceneTrack& t = SharedSceneTrack();
    PhysicsSystem& physics = t.scene.Service<PhysicsSystem>();
    for (int i = 0; i < 200; ++i) {
        t.Step();
        physics.StepAndDispatch();
    }
    long long before = bench::Allocations();
    for (auto _ : state) {
        state.PauseTiming();
        t.Step();  // the world copy used for the poses is not what is measured here
        state.ResumeTiming();
        physics.StepAndDispatch();
    }
    Measure(state, before);
}
BENCHMARK(BM_SceneStepAndDispatch)->Unit(benchmark::kMicrosecond);

void BM_SceneOverlapSphere(benchmark::State& state) {
    SceneTrack& t = SharedSceneTrack();
    PhysicsSystem& physics = t.scene.Service<PhysicsSystem>();
    auto probes = Probes(t.shape);
    std::vector<Collider*> found;
    found.reserve(64);
    physics.OverlapSphere(probes[0].origin, 3, LayerMask(~0u), found);
    size_t i = 0;
    long long before = bench::Allocations();
    for (auto _ : state) {
        const Probe& p = probes[i++ & 1023];
        physics.OverlapSphere(p.origin, 3, LayerMask(~0u), found);
    }
    Measure(state, before);
}
BENCHMARK(BM_SceneOverlapSphere)->Unit(benchmark::kMicrosecond);

// The game's pattern: one object moves, then asks a short ray (a shell in its Update): the query
// hands that one move to the world and looks along the track.
void BM_SceneMoveOneThenRaycast(benchmark::State& state) {
    SceneTrack& t = SharedSceneTrack();
    PhysicsSystem& physics = t.scene.Service<PhysicsSystem>();
    auto probes = Probes(t.shape);
    RaycastHit hit;
    physics.Raycast(probes[0].origin, probes[0].direction, hit, 2, LayerMask(1u << 8));
    size_t i = 0;
    long long before = bench::Allocations();
    for (auto _ : state) {
        const Probe& p = probes[i & 1023];
        Transform* mover = t.movers[i % t.movers.size()];
        const float dz = (i++ / t.movers.size()) % 2 ? -0.5f : 0.5f;  // to and fro: stays on the track
        mover->SetPosition(mover->position() + Vector3(0, 0, dz));
        physics.Raycast(p.origin, p.direction, hit, 2, LayerMask(1u << 8));
        benchmark::DoNotOptimize(hit);
    }
    Measure(state, before);
}
BENCHMARK(BM_SceneMoveOneThenRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
