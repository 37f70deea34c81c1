// The game's own level-6 scene drawn through the window host at 540 × 1170: the real scene
// driving, with 60 enemies (the four kinds), 150 shots with trails and 20 effects going off again
// and again. Game behaviours on the added objects are switched off so the scene stays the same
// from frame to frame; the shots are flown by the bench. Reports:
//   cpu_ms      CPU milliseconds of the whole process per frame (the rasteriser's threads too):
//               the steady figure on a shared machine,
//   fps         frames per second of the whole frame (game step, mirroring, drawing, glFinish),
// BENCH_SHOT=file.png saves the first measured frame.
//   sync_ms     our mirroring of the scene into the render world (RenderSync) and the canvas,
//   build_ms    the renderer's batching and geometry building before any GL call,
//   submit_ms   this thread's CPU time spent issuing GL calls (driver work on this thread included),
//   step_ms     the whole game frame (GameRun::Step, the mirroring included),
//   swap_ms     the wall time in SwapBuffers (under X it waits for the pixels and copies them),
//   finish_ms   the wall time in the glFinish after it (offscreen: the rasteriser finishing),
//   p_*         submit_ms by pass (uploads, shadow map, opaque meshes, sky and transparent
//               meshes, trails and sprites, particles, vignette and canvas);
// and, once, the time from the start of the program to the first frame on screen and the peak
// resident memory. Runs on the display when there is one (xvfb-run), else offscreen.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/GameRun.h"
#include "engine/assets/Resources.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/WindowHost.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSync.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasDrawListBuilder.h"
#include "game/GameRegistration.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

const Clock::time_point g_start = Clock::now();

// Set when a run's scene did not hold still: the binary then exits with 1.
bool g_failed = false;
// The mesh instances may come and go by this share over a run (the effects' debris, while they
// end and start again: about 1.5 % of the scene's); objects leaving the scene show as far more.
constexpr double kInstanceDrift = 0.05;

// The whole process's CPU time: the game's thread and the software rasteriser's threads.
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

// Switches off every game behaviour below an object: the render components stay.
void Freeze(GameObject* go) {
    for (const auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || dynamic_cast<MeshRenderer*>(b) || dynamic_cast<TrailRenderer*>(b) ||
            dynamic_cast<ParticleSystem*>(b))
            continue;
        std::string kind = b->kindName();
        if (kind == "SpriteRenderer") continue;
        b->SetEnabled(false);
    }
    for (Transform* child : go->transform()->children()) Freeze(child->gameObject());
}

struct Level {
    WindowHost host;
    std::unique_ptr<GameRun> run;
    std::string error;
    double startupMs = 0;
    struct Shot {
        Handle<GameObject> go;
        Vector3 from, velocity;
        float age;
    };
    std::vector<Shot> shots;
    struct Effect {
        std::string path;
        Vector3 at;
        Handle<GameObject> go;
    };
    std::vector<Effect> effects;

    Level() {
        GameOptions options;
        options.screenWidth = 540;
        options.screenHeight = 1170;
        options.seed = 6;
        options.lang = "cn";
        if (host.Open(options.hostSettings(), WindowHost::Mode::Capture) != 0) {
            error = "no video driver";
            return;
        }
        options.SetScreen(host.viewport().rect().width, host.viewport().rect().height);
        run = std::make_unique<GameRun>(options, ironlane::RegisterGameComponents);
        run->LoadScene();
        run->scene().Service<RenderSync>().SetCanvasSource(&engine::CanvasDrawListBuilder::instance());
        run->Step();
        host.Draw(*run);
        glFinish();
        host.window().SwapBuffers();
        startupMs = std::chrono::duration<double, std::milli>(Clock::now() - g_start).count();
        std::printf("video driver: %s, GL renderer: %s\nstartup to the first frame: %.0f ms\n",
                    host.window().driver().c_str(), host.window().glRenderer().c_str(), startupMs);

        // Into the game: start, take a skill, drive for a moment.
        run->input().Click("Canvas/UI/MainBtns/btn_startGame");
        for (int i = 0; i < 30; ++i) run->Step();
        run->input().Click("Canvas/UI/SelectSkills/SkillsHolder/card_1");
        for (int i = 0; i < 180; ++i) run->Step();

        Scene& scene = run->scene();
        // The scene holds still from here: the tank stops where it is and the game places and
        // clears nothing, so every repetition draws the same objects.
        if (GameObject* player = scene.Find("Player")) Freeze(player);
        if (GameObject* gc = scene.Find("GameController")) Freeze(gc);
        const float tankZ = scene.Find("Player")->transform()->position().z;
        const char* enemies[] = {"Prefab/en_ATGUN", "Prefab/en_Bunker", "Prefab/en_Anti-tank_barrier",
                                 "Prefab/en_ZeroFighter"};
        for (int i = 0; i < 60; ++i) {
            Vector3 at{float(i % 5) * 4.0f - 8.0f, i % 4 == 3 ? 6.0f : 0.0f,
                       tankZ + 15.0f + float(i / 5) * 9.0f};
            GameObject* e =
                Resources::Instantiate(enemies[i % 4], scene, nullptr, at, Quaternion::Euler(0, 180, 0));
            if (e) Freeze(e);
        }
        const char* shotKinds[] = {"Prefab/Bullet_player", "Prefab/CannonBall", "Prefab/Bullet_enemy",
                                   "Prefab/AT_rocket"};
        for (int i = 0; i < 150; ++i) {
            GameObject* s =
                Resources::Instantiate(shotKinds[i % 4], scene, nullptr, {}, Quaternion::identity());
            if (!s) continue;
            Freeze(s);
            Vector3 from{float(i % 10) * 1.6f - 8.0f, 1.5f, tankZ + float(i / 10) * 6.0f};
            Vector3 v =
                Vector3{std::sin(float(i)) * 0.2f, 0.0f, i % 4 >= 2 ? -1.0f : 1.0f}.normalized() * 40.0f;
            shots.push_back({Handle<GameObject>(s), from, v, float(i % 30) / 30.0f});
        }
        const char* fx[] = {"Prefab/VFX/BigExplosionEffect", "Prefab/VFX/SmallExplosionEffect",
                            "Prefab/VFX/BulletImpactMetalEffect", "Prefab/VFX/BulletImpactStoneEffect"};
        for (int i = 0; i < 20; ++i)
            effects.push_back(
                {fx[i % 4], {float(i % 5) * 4.0f - 8.0f, 1.0f, tankZ + 12.0f + float(i / 5) * 14.0f}, {}});
        for (int i = 0; i < 30; ++i) Frame();
    }

    // What the fight would do: fly the shots, set off effects that have ended.
    void Frame() {
        const float dt = 1.0f / 60.0f;
        for (Shot& s : shots) {
            s.age += dt;
            if (s.age > 0.8f) s.age = 0.0f;
            if (GameObject* go = s.go.get()) {
                go->transform()->SetPosition(s.from + s.velocity * s.age);
                go->transform()->SetRotation(Quaternion::LookRotation(s.velocity));
            }
        }
        for (Effect& e : effects)
            if (!e.go)
                e.go = Handle<GameObject>(
                    Resources::Instantiate(e.path, run->scene(), nullptr, e.at, Quaternion::identity()));
        run->Step();
    }
};

Level& TheLevel() {
    static Level level;
    return level;
}

void BM_GameLevel6(benchmark::State& state) {
    Level& level = TheLevel();
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    RenderSync& sync = level.run->scene().Service<RenderSync>();
    GlesRenderer& renderer = *level.host.renderer();
    double syncMs = 0, build = 0, submit = 0, step = 0, swap = 0, finish = 0;
    const double process0 = ProcessCpuMs();
    int minInstances = -1, maxInstances = -1;
    double pass[RenderStats::kPassCount] = {};
    bool saved = false;
    for (auto _ : state) {
        double t0 = ThreadCpuMs();
        level.Frame();
        step += ThreadCpuMs() - t0;
        syncMs += sync.lastSyncMs();
        level.host.Draw(*level.run);
        if (const char* shot = std::getenv("BENCH_SHOT"); shot && !saved) {
            PixelImage::SavePng(shot, Screenshot::Capture(540, 1170));
            saved = true;
        }
        Clock::time_point s0 = Clock::now();
        level.host.window().SwapBuffers();
        Clock::time_point s1 = Clock::now();
        glFinish();
        swap += std::chrono::duration<double, std::milli>(s1 - s0).count();
        finish += std::chrono::duration<double, std::milli>(Clock::now() - s1).count();
        build += renderer.stats().cpuBuildMs;
        submit += renderer.stats().cpuSubmitMs;
        for (int p = 0; p < RenderStats::kPassCount; ++p) pass[p] += renderer.stats().passCpuMs[p];
        const int instances = int(renderer.stats().meshInstances);
        if (minInstances < 0 || instances < minInstances) minInstances = instances;
        if (instances > maxInstances) maxInstances = instances;
    }
    if (double(maxInstances - minInstances) > kInstanceDrift * double(maxInstances)) {
        char msg[128];
        std::snprintf(msg, sizeof msg, "the scene did not hold: %d to %d mesh instances", minInstances,
                      maxInstances);
        g_failed = true;
        state.SkipWithError(msg);
        return;
    }
    double n = double(state.iterations());
    state.counters["cpu_ms"] = (ProcessCpuMs() - process0) / n;
    state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["sync_ms"] = syncMs / n;
    state.counters["build_ms"] = build / n;
    state.counters["submit_ms"] = submit / n;
    state.counters["step_ms"] = step / n;
    state.counters["swap_ms"] = swap / n;
    state.counters["finish_ms"] = finish / n;
    const char* passNames[] = {"p_upload", "p_shadow",   "p_opaque", "p_sky",
                               "p_ribbon", "p_particle", "p_overlay"};
    for (int p = 0; p < RenderStats::kPassCount; ++p) state.counters[passNames[p]] = pass[p] / n;
    state.counters["instances"] = renderer.stats().meshInstances;
    state.counters["particles"] = renderer.stats().particles;
    state.counters["trail_verts"] = renderer.stats().trailVertices;
    state.counters["draws"] = renderer.stats().drawCalls;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["startup_ms"] = level.startupMs;
}
BENCHMARK(BM_GameLevel6)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return g_failed ? 1 : 0;
}
