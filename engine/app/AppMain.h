#pragma once
#include <functional>
#include <string>

#include "engine/app/AppInfo.h"
#include "engine/app/GameRun.h"

namespace engine {

// What the executable plugs into the app: the game's component kinds and, once they are built,
// the window loop and the screenshot writer of the platform side.
struct AppSetup {
    AppInfo info;
    GameRun::Setup game;
    std::string defaultLang = "cn";
    // Opens the window before the game starts (not headless), so the scene loads at its size: may
    // set the options' screen. Returns 0 to go on, else the exit code (it has said why on stderr).
    std::function<int(GameOptions&)> openWindow;
    // Runs the windowed game until it ends and returns the exit code; unset: window mode is refused.
    std::function<int(GameRun&)> runWindow;
    // Writes a PNG of the last frame; returns false with `error` set on failure. Unset: --screenshot
    // is refused.
    std::function<bool(GameRun&, const std::string& path, std::string& error)> screenshot;
};

// main() of the game: names the app (AppIdentity), parses the command line and runs the game. Exit code 0 on
// success, 2 for a bad option, an unreadable file, a malformed script or scene (one line on stderr), 1 for
// any other failure (a monkey run that found no way out among them).
int RunApp(int argc, char** argv, const AppSetup& setup);

}  // namespace engine
