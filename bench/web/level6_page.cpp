// The browser's level-6 benchmark page: the game's page with the level-6 scene of the desktop's
// render benchmark (Level6Scene) built on the first frame and flown every frame after it. The
// page's frame rate is the figure (bench/web/page_bench.mjs reads it, with the game's share).
#include <emscripten/emscripten.h>

#include "Level6Scene.h"
#include "WebGame.h"

// The page reads these: the game's mean step and the mean frame over the last 30 frames, in ms.
EM_JS(void, ironlane_level6_report, (double stepMs, double frameMs), {
    Module['level6Step'] = stepMs;
    Module['level6Frame'] = frameMs;
});

EM_JS(void, ironlane_level6_ready, (), { Module['level6Ready'] = true; });

int main() {
    static Level6Scene scene;
    static bool built = false;
    return WebGame::Start({"--seed", "6", "--lang", "cn"}, [](engine::GameRun& run, double) {
        if (!built) {
            scene.Build(run);
            built = true;
            ironlane_level6_ready();
        }
        // The game's share of the frame (step and mirroring), apart from the drawing.
        static double stepMs = 0, lastReport = emscripten_get_now();
        static int frames = 0;
        const double t0 = emscripten_get_now();
        scene.Frame(run);
        stepMs += emscripten_get_now() - t0;
        if (++frames == 30) {
            const double now = emscripten_get_now();
            ironlane_level6_report(stepMs / frames, (now - lastReport) / frames);
            stepMs = 0;
            frames = 0;
            lastReport = now;
        }
    });
}
