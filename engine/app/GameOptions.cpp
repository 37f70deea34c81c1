/*
 * Gives a window host the settings that follow from the options, and keeps the one copy that the
 * whole process reads.
 */
#include "engine/app/GameOptions.h"

#include "engine/app/InputScript.h"

namespace engine {
namespace {
// Built on first use, so it can be read before SetCurrent has run.
GameOptions& Current() {
    static GameOptions options;
    return options;
}
}  // namespace

HostSettings GameOptions::hostSettings() const {
    HostSettings s;
    s.width = screenWidth;
    s.height = screenHeight;
    s.overlay = overlay;
    if (!inputFile.empty()) {
        InputScript header = InputScript::LoadHeader(inputFile);
        s.scriptWidth = header.screenWidth;
        s.scriptHeight = header.screenHeight;
    }
    return s;
}

const GameOptions& GameOptions::current() {
    return Current();
}
void GameOptions::SetCurrent(const GameOptions& options) {
    Current() = options;
}

}  // namespace engine
