// The whole game headless, as a person would play it: the good autoplay bot drives a fixed seed
// until the difficulty reaches level 6, then every frame of a fixed stretch is timed on its own
// (the CPU time of the game's thread: steady on a shared machine; the wall time is printed too).
// Prints the per-frame figures (median, p99, max µs), the heap allocations per frame (all frames,
// and the frames in which no object or component was made), how many enemies and shots were in
// play and the speed against real time. The last line is for scripts:
//   level6 median_us=… p99_us=… max_us=… allocs_per_frame=… enemies=…
// Exits 1 when the scene is not at level 6 when the timed stretch starts (or the game ended in it).
// Arguments: [seed] [timed frames]; BENCH_SEED and BENCH_FRAMES do the same.
// BENCH_MIRROR=1 mirrors the scene into the render world as a window would (poses, trails, the
// canvas; nothing is drawn), so its allocations are counted too.
// BENCH_ALLOC_TRACE=1 prints a call stack (binary+offset, for addr2line) of every allocation made
// in a timed frame that made no object.
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/app/GameRun.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSync.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "game/GameController.h"
#include "game/GameRegistration.h"
#include "units/EnemyUnit.h"
#include "units/ProjectileUnit.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// The seed's bot reaches level 6 after about two game-minutes and lives through the stretch with 25 or so
// enemies on the track.
constexpr uint64_t kSeed = 4;
constexpr int kTimedFrames = 1200;  // twenty game-seconds at 60 Hz
constexpr int kMaxFramesToLevel6 = 60 * 60 * 6;

long Arg(int argc, char** argv, int i, const char* env, long fallback) {
    if (argc > i) return std::strtol(argv[i], nullptr, 10);
    if (const char* e = std::getenv(env)) return std::strtol(e, nullptr, 10);
    return fallback;
}

struct InPlay {
    int enemies = 0, shots = 0;
};

InPlay Count(Scene& scene) {
    InPlay n;
    for (GameObject* go : scene.allObjects()) {
        if (!go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            if (dynamic_cast<ironlane::EnemyUnit*>(c.get()))
                ++n.enemies;
            else if (dynamic_cast<ironlane::ProjectileUnit*>(c.get()))
                ++n.shots;
        }
    }
    return n;
}

// The frame's CPU time on this thread: on a shared machine the steady figure (time spent waiting
// for a core is left out). The wall time is printed beside it.
double ThreadCpuUs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) * 1e-3;
}

// Keeps the call stacks of one frame's allocations in fixed storage (the tracer runs inside
// operator new and must not allocate), to be printed once the frame is known to have made no object.
struct AllocationTracer {
    static constexpr int kDepth = 24, kMaxPerFrame = 64;
    void* stacks[kMaxPerFrame][kDepth];
    int depth[kMaxPerFrame];
    std::size_t bytes[kMaxPerFrame];
    int count = 0;
    bool inside = false;

    static AllocationTracer& instance() {
        static AllocationTracer t;
        return t;
    }
    static void OnAllocation(std::size_t n) {
        AllocationTracer& t = instance();
        if (t.inside || t.count >= kMaxPerFrame) return;
        t.inside = true;
        t.bytes[t.count] = n;
        t.depth[t.count] = backtrace(t.stacks[t.count], kDepth);
        ++t.count;
        t.inside = false;
    }
    void Print(int frame) const {
        for (int i = 0; i < count; ++i) {
            std::fprintf(stderr, "== timed frame %d: allocation of %zu bytes\n", frame, bytes[i]);
            std::fflush(stderr);
            backtrace_symbols_fd(stacks[i], depth[i], 2);
        }
    }
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    size_t i = std::min(v.size() - 1, size_t(std::lround(p * double(v.size() - 1))));
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    const uint64_t seed = uint64_t(Arg(argc, argv, 1, "BENCH_SEED", long(kSeed)));
    const int frames = int(Arg(argc, argv, 2, "BENCH_FRAMES", kTimedFrames));

    // The game's log lines are still made (they are part of its frame), but not printed or filed.
    Log::SetEcho(false);
    Log::SetFilePath("");
    // First the bot plays and its finger is recorded; the timed run replays that finger, so the
    // figures are the game's own (the bot's looking at the screen is not part of a frame).
    const std::string script = "/tmp/ironlane_logic_bench_" + std::to_string(::getpid()) + ".jsonl";
    int lead = 0;
    {
        GameOptions options;
        options.headless = true;
        options.seed = seed;
        options.autoplay = "good";
        options.recordFile = script;
        GameRun bot(options, ironlane::RegisterGameComponents);
        bot.LoadScene();
        while (ironlane::GameController::gameLevel < 6 && lead < kMaxFramesToLevel6 && !bot.finished()) {
            bot.Step();
            ++lead;
        }
        for (int i = 0; i < 300 + frames; ++i) bot.Step();
        bot.Finish();
    }
    GameOptions options;
    options.headless = true;
    options.seed = seed;
    options.inputFile = script;
    GameRun run(options, ironlane::RegisterGameComponents);
    run.LoadScene();
    if (const char* m = std::getenv("BENCH_MIRROR"); m && *m && *m != '0')
        run.scene().Service<RenderSync>().SetMirroring(true);
    Clock::time_point w0 = Clock::now();
    for (int i = 0; i < lead && !run.finished(); ++i) run.Step();
    double leadS = std::chrono::duration<double>(Clock::now() - w0).count();
    std::remove(script.c_str());
    if (ironlane::GameController::gameLevel != 6) {
        std::printf("seed %llu: level %d after %d frames, not 6\n", (unsigned long long)seed,
                    ironlane::GameController::gameLevel, lead);
        return 1;
    }
    // A few seconds into level 6, so the new level's enemies are on the track.
    for (int i = 0; i < 300; ++i) run.Step();
    lead += 300;

    std::vector<double> us, wallUs;  // this thread's CPU time per frame; wall time per frame
    us.reserve(size_t(frames));
    wallUs.reserve(size_t(frames));
    long long allocs = 0, steadyAllocs = 0, steadyFrames = 0, maxAllocs = 0;
    long long framesWithAllocs = 0;
    InPlay sum;
    int samples = 0;
    const char* traceEnv = std::getenv("BENCH_ALLOC_TRACE");
    const bool trace = traceEnv && *traceEnv && *traceEnv != '0';
    if (trace) {
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder now, not inside operator new
    }
    double total = 0;
    for (int f = 0; f < frames; ++f) {
        if (f % 60 == 0) {
            InPlay n = Count(run.scene());
            sum.enemies += n.enemies;
            sum.shots += n.shots;
            ++samples;
        }
        const uint64_t made0 = Object::createdCount();
        if (trace) {
            AllocationTracer::instance().count = 0;
            bench::g_onAllocation = AllocationTracer::OnAllocation;
        }
        const long long a0 = bench::Allocations();
        Clock::time_point t0 = Clock::now();
        const double c0 = ThreadCpuUs();
        run.Step();
        const double t = ThreadCpuUs() - c0;
        Clock::time_point t1 = Clock::now();
        const long long a = bench::Allocations() - a0;
        bench::g_onAllocation = nullptr;
        wallUs.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        us.push_back(t);
        total += t;
        allocs += a;
        maxAllocs = std::max(maxAllocs, a);
        if (a > 0) ++framesWithAllocs;
        if (Object::createdCount() == made0) {
            ++steadyFrames;
            steadyAllocs += a;
            if (trace) AllocationTracer::instance().Print(f);
        }
    }
    const bool stillLevel6 = ironlane::GameController::gameLevel == 6 && ironlane::GameController::isGaming;

    const double median = Percentile(us, 0.5), p99 = Percentile(us, 0.99);
    const double maxUs = *std::max_element(us.begin(), us.end());
    const double perFrame = double(allocs) / double(frames);
    const double perSteady = steadyFrames ? double(steadyAllocs) / double(steadyFrames) : 0.0;
    const double enemies = double(sum.enemies) / samples, shots = double(sum.shots) / samples;
    const double realTime = (double(frames) / 60.0) / (total * 1e-6);
    std::printf("seed %llu: level 6 after %d frames (%.2f s wall), then %d timed frames\n",
                (unsigned long long)seed, lead - 300, leadS, frames);
    std::printf("wall time per frame: median %.1f us, p99 %.1f us\n", Percentile(wallUs, 0.5),
                Percentile(wallUs, 0.99));
    std::printf(
        "CPU time per frame: median %.1f us, p99 %.1f us, max %.1f us, mean %.1f us; %.0fx real time\n",
        median, p99, maxUs, total / frames, realTime);
    std::printf(
        "allocations: %.2f per frame (max %lld, %lld of %d frames allocate); %.2f per frame in "
        "the %lld frames that made no object\n",
        perFrame, maxAllocs, framesWithAllocs, frames, perSteady, steadyFrames);
    std::printf("in play (mean): %.1f enemies, %.1f shots\n", enemies, shots);
    if (!stillLevel6) std::printf("the game left level 6 during the timed stretch\n");
    std::printf(
        "level6 median_us=%.1f p99_us=%.1f max_us=%.1f allocs_per_frame=%.2f "
        "steady_allocs_per_frame=%.2f enemies=%.1f shots=%.1f realtime_x=%.0f\n",
        median, p99, maxUs, perFrame, perSteady, enemies, shots, realTime);
    return stillLevel6 ? 0 : 1;
}
