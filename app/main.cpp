// The ironlane executable: the game's component kinds plugged into the engine's app, with the
// window host drawing and playing it (and writing --screenshot).
#include "engine/app/AppMain.h"
#include "engine/platform/WindowHost.h"
#include "game/GameRegistration.h"

int main(int argc, char** argv) {
    // Outlives the run: a screenshot is taken after the game has finished.
    engine::WindowHost host;
    engine::AppSetup setup;
    // The name keeps the player's settings where they have always been (~/.config/ironlane).
    setup.info.name = "ironlane";
    setup.info.title = "Ironlane";
    setup.info.summary =
        "Ironlane: drive the tank down the lane, shoot what stands in the way, pick skills at the stations.";
    setup.game = ironlane::GameSetup();
#if defined(IRONLANE_DEFAULT_LANG_EN)
    setup.defaultLang = "en";
#else
    setup.defaultLang = "cn";
#endif
    setup.openWindow = [&host, &setup](engine::GameOptions& options) {
        engine::HostSettings settings = options.hostSettings();
        settings.title = setup.info.title;
        const auto mode = options.screenshotFile.empty() ? engine::WindowHost::Mode::Play
                                                         : engine::WindowHost::Mode::Capture;
        const int code = host.Open(settings, mode);
        if (code == 0) options.SetScreen(host.viewport().rect().width, host.viewport().rect().height);
        return code;
    };
    setup.runWindow = [&host](engine::GameRun& run) { return host.Run(run); };
    setup.screenshot = [&host](engine::GameRun& run, const std::string& path, std::string& error) {
        return host.Screenshot(run, path, error);
    };
    int code = engine::RunApp(argc, argv, setup);
    host.Close();
    return code;
}
