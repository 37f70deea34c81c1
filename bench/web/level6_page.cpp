// The browser's level-6 benchmark page: the game's page with the level-6 scene of the desktop's
// render benchmark (Level6Scene) built on the first frame and flown every frame after it. The
// page's frame rate is the figure (bench/web/page_bench.mjs reads it).
#include <emscripten/emscripten.h>

#include "Level6Scene.h"
#include "engine/platform/web/WebHost.h"
#include "game/GameRegistration.h"

namespace {

engine::WebHost* g_host = nullptr;
Level6Scene* g_scene = nullptr;
bool g_built = false;

}  // namespace

int main() {
    engine::GameOptions options;
    options.seed = 6;
    options.lang = "cn";
    g_host = new engine::WebHost();
    g_scene = new Level6Scene();
    g_host->SetFrameHook([](engine::GameRun& run, double) {
        if (!g_built) {
            g_scene->Build(run);
            g_built = true;
            EM_ASM(Module['level6Ready'] = true;);
        }
        // The game's share of the frame (step and mirroring), apart from the drawing.
        static double stepMs = 0, lastReport = emscripten_get_now();
        static int frames = 0;
        const double t0 = emscripten_get_now();
        g_scene->Frame(run);
        stepMs += emscripten_get_now() - t0;
        if (++frames == 30) {
            const double now = emscripten_get_now();
            EM_ASM(
                {
                    Module['level6Step'] = $0;
                    Module['level6Frame'] = $1;
                },
                stepMs / frames, (now - lastReport) / frames);
            stepMs = 0;
            frames = 0;
            lastReport = now;
        }
    });
    return g_host->Start(options, ironlane::RegisterGameComponents);
}
