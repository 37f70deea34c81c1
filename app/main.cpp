// The ironlane executable: the game's component kinds plugged into the engine's app.
#include "engine/app/AppMain.h"
#include "game/GameRegistration.h"

int main(int argc, char** argv) {
    engine::AppSetup setup;
    setup.registerGame = ironlane::RegisterGameComponents;
#if defined(IRONLANE_DEFAULT_LANG_EN)
    setup.defaultLang = "en";
#else
    setup.defaultLang = "cn";
#endif
    // The window loop (engine/platform) and the screenshot writer (engine/render) plug in here as
    // setup.runWindow and setup.screenshot; until then only --headless runs.
    return engine::RunApp(argc, argv, setup);
}
