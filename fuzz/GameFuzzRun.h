#pragma once
// The game set up once per fuzzing process as a headless run does it (engine and game
// components registered, the source tree's assets and the build's media), with no scene loaded.
#include "FuzzSupport.h"
#include "engine/app/GameOptions.h"
#include "engine/app/GameRun.h"
#include "game/GameRegistration.h"

namespace fuzzsupport {

inline engine::GameRun& GameFuzzRun() {
    // Kept for the whole process: the run owns the scene every input is loaded into.
    static engine::GameRun* run = [] {
        QuietLog();
        engine::GameOptions options;
        options.headless = true;
        options.seed = 1;
        return new engine::GameRun(options, ironlane::RegisterGameComponents);
    }();
    return *run;
}

}  // namespace fuzzsupport
