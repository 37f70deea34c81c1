// The game's own level-6 scene (Level6Scene, which holds still) drawn through the window host at
// 540 × 1170. Fails (exit 1) when the scene does not hold still over a run. Reports:
//   cpu_ms      CPU milliseconds of the whole process per frame (the rasteriser's threads too):
//               the steady figure on a shared machine,
//   fps         frames per second of the whole frame (game step, mirroring, drawing, glFinish),
//   sync_ms     our mirroring of the scene into the render world (RenderSync) and the canvas,
//   build_ms    the renderer's batching and geometry building before any GL call,
//   submit_ms   this thread's CPU time spent issuing GL calls (driver work on this thread included),
//   step_ms     the whole game frame (GameRun::Step, the mirroring included),
//   swap_ms     the wall time in SwapBuffers (under X it waits for the pixels and copies them),
//   finish_ms   the wall time in the glFinish after it (offscreen: the rasteriser finishing),
//   p_*         submit_ms by pass (uploads, shadow map, opaque meshes, sky and transparent
//               meshes, trails and sprites, particles, vignette and canvas),
//   draws, tris, shadow_tris  GL draw calls, mesh triangles sent to the view and to the shadow map;
// and, once, the time from the start of the program to the first frame on screen and the peak
// resident memory. Runs on the display when there is one (xvfb-run), else offscreen.
// BENCH_SHOT=file.png saves the first measured frame. BENCH_PASSES=1 finishes every pass before
// the next and adds pp_* (the whole process's CPU milliseconds by pass, the rasteriser's threads
// included): where the frame's cost goes, at the price of a slower frame.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Level6Scene.h"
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
// The mean mesh-instance count of a run's first and last quarter may differ by this share. Single
// frames swing by several per cent while the effects' debris ends and starts again (the longer a
// run, the wider the extremes it meets), so the quarters' means are compared, not the extremes;
// objects leaving the scene move the mean by far more (it fell by half before the scene held).
constexpr double kInstanceDrift = 0.05;

// Whether a run's instance counts, frame by frame, held: the mean of the first quarter against
// that of the last.
bool InstancesHeld(const std::vector<int>& counts, double& first, double& last) {
    const size_t quarter = std::max<size_t>(1, counts.size() / 4);
    first = last = 0;
    if (counts.empty()) return true;
    for (size_t i = 0; i < quarter; ++i) {
        first += counts[i];
        last += counts[counts.size() - 1 - i];
    }
    first /= double(quarter);
    last /= double(quarter);
    return std::fabs(first - last) <= kInstanceDrift * std::max(first, last);
}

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

struct Level {
    WindowHost host;
    std::unique_ptr<GameRun> run;
    std::string error;
    double startupMs = 0;
    Level6Scene scene;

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

        scene.Build(*run);
    }

    // What the fight would do: fly the shots, set off effects that have ended.
    void Frame() { scene.Frame(*run); }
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
    std::vector<int> instanceCounts;
    instanceCounts.reserve(4096);
    double pass[RenderStats::kPassCount] = {};
    bool saved = false;
    const char* passTiming = std::getenv("BENCH_PASSES");
    const bool timePasses = passTiming && *passTiming && *passTiming != '0';
    renderer.SetPassTiming(timePasses);
    double processPass[RenderStats::kPassCount] = {};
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
        for (int p = 0; p < RenderStats::kPassCount; ++p) {
            pass[p] += renderer.stats().passCpuMs[p];
            processPass[p] += renderer.stats().passProcessMs[p];
        }
        const int instances = int(renderer.stats().meshInstances);
        instanceCounts.push_back(instances);
    }
    double firstMean = 0, lastMean = 0;
    if (!InstancesHeld(instanceCounts, firstMean, lastMean)) {
        char msg[128];
        std::snprintf(msg, sizeof msg,
                      "the scene did not hold: %.0f mesh instances at first, %.0f at the end", firstMean,
                      lastMean);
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
    if (timePasses)
        for (int p = 0; p < RenderStats::kPassCount; ++p)
            state.counters[std::string("p") + passNames[p]] = processPass[p] / n;
    state.counters["instances"] = renderer.stats().meshInstances;
    state.counters["particles"] = renderer.stats().particles;
    state.counters["trail_verts"] = renderer.stats().trailVertices;
    state.counters["draws"] = renderer.stats().drawCalls;
    state.counters["tris"] = renderer.stats().meshTriangles;
    state.counters["shadow_tris"] = renderer.stats().shadowTriangles;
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
