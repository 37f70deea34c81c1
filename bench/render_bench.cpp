// Frame cost of the GLES renderer on a busy battlefield: 60 enemies of 6 primitives, 150 shell
// trails and 20 particle effects (explosions, sparks and muzzle flashes going off again and
// again, and steady smoke) at 540 × 1170. Reports frames per second (with glFinish, so
// the rasteriser's work is counted) and the CPU time of our own code per frame:
//   build_ms   batching and geometry building before any GL call,
//   submit_ms  the thread's CPU time from the first GL call of the frame until the last returns
//              (our submission plus whatever the driver does on this thread),
//   update_ms  moving the objects, laying trail points and stepping particles,
//   all_threads_ms  CPU time of the whole process per frame, the rasteriser's threads included
//              (what a phone's GPU does instead); fps is this spread over the free cores.
// Runs on the display when there is one (xvfb-run), otherwise with SDL's offscreen driver.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/gles/GlesRenderer.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/RenderWorld.h"

namespace {

using namespace engine;

constexpr int kWidth = 540;
constexpr int kHeight = 1170;
// ENEMIES=n and SHADOW_MAP=texels in the environment change the scene for experiments;
// BENCH_SHOT=file.png saves the last frame to look at.
const int kEnemies = std::getenv("ENEMIES") ? std::atoi(std::getenv("ENEMIES")) : 60;
constexpr int kTrails = 150;
constexpr int kEffects = 20;

// One of the game's particle looks, read from the source tree's data.
ParticleEmitterDesc GameLook(const std::string& name) {
    ParticleEmitterDesc look;
    std::string error;
    std::ifstream in(std::string(IRONLANE_ASSETS_DIR) + "/resources/Particle/" + name + ".json");
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!ParticlePresets::FromJson(j, look, error))
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
    return look;
}

double ProcessCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

struct Part {
    PrimitiveKind kind;
    Vector3 offset, euler, scale;
    float shade;
};
const Part kEnemyParts[] = {
    {PrimitiveKind::Box, {0, 0.55f, 0}, {}, {1.8f, 0.6f, 2.6f}, 1.0f},
    {PrimitiveKind::Box, {-1, 0.35f, 0}, {}, {0.45f, 0.7f, 2.9f}, 0.35f},
    {PrimitiveKind::Box, {1, 0.35f, 0}, {}, {0.45f, 0.7f, 2.9f}, 0.35f},
    {PrimitiveKind::Cylinder, {0, 1.15f, -0.1f}, {}, {1.2f, 0.3f, 1.2f}, 0.85f},
    {PrimitiveKind::Cylinder, {0, 1.15f, 1.1f}, {90, 0, 0}, {0.25f, 0.8f, 0.25f}, 0.35f},
    {PrimitiveKind::Sphere, {0.4f, 1.5f, -0.5f}, {}, {0.3f, 0.3f, 0.3f}, 0.6f},
};

struct Enemy {
    Vector3 home;
    float phase;
    std::vector<MeshHandle> parts;
};

struct Battlefield {
    RenderWorld world;
    std::vector<Enemy> enemies;
    std::vector<TrailHandle> trails;
    std::vector<Vector3> trailVelocity;
    std::vector<float> trailAge;
    std::vector<ParticleHandle> doomed;
    // A particle effect that goes off every `every` seconds (0: a steady stream).
    struct Effect {
        ParticleEmitterDesc desc;
        Vector3 at;
        float every = 0.0f;
        float clock = 0.0f;
        ParticleHandle handle;
    };
    std::vector<Effect> effects;
    uint32_t seed = 100;
    float time = 0.0f;

    Battlefield() {
        RenderCamera& cam = world.camera();
        cam.pixelWidth = kWidth;
        cam.pixelHeight = kHeight;
        cam.position = {0, 15, -17};
        cam.rotation = Quaternion::Euler(26, 0, 0);
        MeshInstance ground;
        ground.kind = PrimitiveKind::Plane;
        ground.world = Matrix4::TRS({0, 0, 60}, {}, {40, 1, 40});
        ground.material.color = {0.56f, 0.68f, 0.38f};
        ground.castShadows = false;
        world.AddMesh(ground);
        for (int i = 0; i < kEnemies; ++i) {
            Enemy e;
            e.home = {float(i % 6) * 5.0f - 12.5f, 0, float(i / 6) * 6.0f};
            e.phase = float(i) * 0.7f;
            for (const Part& p : kEnemyParts) {
                MeshInstance m;
                m.kind = p.kind;
                m.material.color = Color{0.72f, 0.36f, 0.28f} * p.shade;
                e.parts.push_back(world.AddMesh(m));
            }
            enemies.push_back(std::move(e));
        }
        for (int i = 0; i < kTrails; ++i) {
            Trail t;
            t.width = 0.12f;
            t.lifetime = 0.3f;
            t.minVertexDistance = 0.3f;
            t.color = {1.0f, 0.85f, 0.4f, 1.0f};
            trails.push_back(world.AddTrail(t));
            trailVelocity.push_back(
                Vector3{std::sin(float(i)), 0.05f, std::cos(float(i) * 0.37f)}.normalized() * 22.0f);
            trailAge.push_back(float(i % 30) / 30.0f);
        }
        for (int i = 0; i < kEffects; ++i) {
            Effect e;
            e.at = {float(i % 5) * 6.0f - 12.0f, 1.0f, float(i / 5) * 12.0f + 4.0f};
            switch (i % 4) {
                case 0:
                    e.desc = GameLook("Explosion"), e.every = 1.2f;
                    break;
                case 1:
                    e.desc = GameLook("Sparks"), e.every = 0.5f;
                    break;
                case 2:
                    e.desc = GameLook("MuzzleFlash"), e.every = 0.3f;
                    break;
                default:
                    e.desc = GameLook("Smoke");
                    e.desc.loop = true;
                    e.desc.rate = 12.0f;
                    break;
            }
            e.desc.removeWhenDone = false;
            e.clock = float(i) * 0.07f;
            e.handle = world.AddParticles(e.desc, e.at, Quaternion::Euler(-90, 0, 0), uint32_t(i + 1));
            effects.push_back(e);
        }
    }

    // What the scene components would do each frame: move the tanks, fly the shells.
    void Update(float dt) {
        time += dt;
        world.SetTime(time);
        for (Enemy& e : enemies) {
            float yaw = time * 30.0f + e.phase * 50.0f;
            Vector3 pos =
                e.home + Vector3{std::sin(time + e.phase), 0, std::cos(time * 0.7f + e.phase)} * 1.5f;
            Matrix4 body = Matrix4::TRS(pos, Quaternion::Euler(0, yaw, 0), Vector3::one());
            for (size_t k = 0; k < e.parts.size(); ++k) {
                const Part& p = kEnemyParts[k];
                world.SetMeshTransform(e.parts[k],
                                       body * Matrix4::TRS(p.offset, Quaternion::Euler(p.euler), p.scale));
            }
        }
        for (size_t i = 0; i < trails.size(); ++i) {
            Trail* t = world.trail(trails[i]);
            trailAge[i] += dt;
            if (trailAge[i] > 1.0f) {  // a new shell from the middle of the field
                trailAge[i] = 0.0f;
                t->Clear();
            }
            Vector3 start{float(i % 10) * 3.0f - 15.0f, 1.2f, float(i / 10) * 4.0f};
            t->AddPoint(start + trailVelocity[i] * trailAge[i], time);
            t->Expire(time);
        }
        // Bursts go off again as a fight would set them off: kills, hits, shots.
        for (Effect& e : effects) {
            e.clock += dt;
            if (e.every > 0.0f && e.clock >= e.every) {
                e.clock = 0.0f;
                world.RemoveParticles(e.handle);
                e.handle = world.AddParticles(e.desc, e.at, Quaternion::Euler(-90, 0, 0), ++seed);
            }
        }
        world.StepParticles(dt);
    }
};

struct Host {
    std::unique_ptr<SdlWindow> window;
    GlesRenderer renderer;
    std::string error;

    Host() {
        window = std::make_unique<SdlWindow>();
        const char* display = std::getenv("DISPLAY");
        WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.vsync = false;
        o.offscreen = !(display && *display);
        error = window->Open(o);
        if (const char* size = std::getenv("SHADOW_MAP")) renderer.SetShadowMapSize(std::atoi(size));
        if (error.empty()) error = renderer.Init();
        if (error.empty())
            std::printf("video driver: %s, GL renderer: %s, drawable %d x %d\n", window->driver().c_str(),
                        window->glRenderer().c_str(), window->drawableWidth(), window->drawableHeight());
    }
};

Host& TheHost() {
    static Host host;
    return host;
}

void BM_RenderBattlefield(benchmark::State& state) {
    Host& host = TheHost();
    if (!host.error.empty()) {
        state.SkipWithError(host.error.c_str());
        return;
    }
    Battlefield field;
    // Variants show where the time goes: 1 = no shadows, 2 = no particles, 3 = no trails.
    int variant = int(state.range(0));
    if (variant == 1) field.world.environment().light.shadows = false;
    if (variant == 2) field.effects.clear();
    if (variant == 3)
        for (TrailHandle h : field.trails) field.world.trail(h)->visible = false;
    if (variant == 2)
        field.world.particleSystems().ForEach(
            [&](ParticleHandle h, const ParticleSystemSim&) { field.doomed.push_back(h); });
    for (ParticleHandle h : field.doomed) field.world.RemoveParticles(h);
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 30; ++i) field.Update(dt);  // let trails and effects fill up
    double build = 0, submit = 0, update = 0;
    double passes[RenderStats::kPassCount] = {};
    double processStart = ProcessCpuMs();
    int drawCalls = 0;
    if (const char* shot = std::getenv("BENCH_SHOT")) {
        host.renderer.Render(field.world);
        PixelImage::SavePng(shot, Screenshot::Capture(kWidth, kHeight));
    }
    for (auto _ : state) {
        double u0 = ThreadCpuMs();
        field.Update(dt);
        update += ThreadCpuMs() - u0;
        host.renderer.Render(field.world);
        host.window->SwapBuffers();
        glFinish();
        build += host.renderer.stats().cpuBuildMs;
        submit += host.renderer.stats().cpuSubmitMs;
        drawCalls = host.renderer.stats().drawCalls;
        for (int p = 0; p < RenderStats::kPassCount; ++p) passes[p] += host.renderer.stats().passCpuMs[p];
    }
    double n = double(state.iterations());
    state.counters["all_threads_ms"] = (ProcessCpuMs() - processStart) / n;
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["build_ms"] = build / n;
    state.counters["submit_ms"] = submit / n;
    state.counters["update_ms"] = update / n;
    state.counters["draws"] = drawCalls;
    const char* names[] = {"upload", "shadow", "opaque", "sky", "ribbons", "particles", "overlay"};
    if (state.range(0) == 0)
        for (int p = 0; p < RenderStats::kPassCount; ++p)
            state.counters[std::string("ms_") + names[p]] = passes[p] / n;
    state.counters["instances"] = host.renderer.stats().meshInstances;
    state.counters["particles"] = host.renderer.stats().particles;
    state.counters["trail_verts"] = host.renderer.stats().trailVertices;
}
BENCHMARK(BM_RenderBattlefield)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
