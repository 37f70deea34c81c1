// The ironlane executable: the game's component kinds plugged into the engine's app, with the
// window host drawing and playing it (and writing --screenshot).
#include "engine/app/AppMain.h"
#include "engine/platform/WindowHost.h"
#include "game/GameController.h"
#include "game/GameRegistration.h"

int main(int argc, char** argv) {
    // Outlives the run: a screenshot is taken after the game has finished.
    engine::WindowHost host;
    engine::AppSetup setup;
    setup.registerGame = ironlane::RegisterGameComponents;
#if defined(IRONLANE_DEFAULT_LANG_EN)
    setup.defaultLang = "en";
#else
    setup.defaultLang = "cn";
#endif
    setup.openWindow = [&host](engine::GameOptions& options) { return host.Open(options); };
    setup.runWindow = [&host](engine::GameRun& run) { return host.Run(run); };
    setup.screenshot = [&host](engine::GameRun& run, const std::string& path, std::string& error) {
        return host.Screenshot(run, path, error);
    };
    setup.gameRunning = [] { return ironlane::GameController::isGaming; };
    setup.resetGame = ironlane::ResetGameClassState;
    int code = engine::RunApp(argc, argv, setup);
    host.Close();
    return code;
}
