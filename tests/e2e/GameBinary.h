// Running the game binary from an end-to-end test, and reading what it wrote.
#pragma once

#include <cstdlib>
#include <string>

#include "ScratchDir.h"
#include "engine/assets/JsonFormat.h"

namespace ironlane::e2e {

// Runs build/ironlane with these arguments, its output hidden; returns std::system's status.
inline int RunBinary(const std::string& args) {
    const std::string cmd = std::string(IRONLANE_BINARY_DIR) + "/ironlane " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

// A headless run of the game.
inline int RunGame(const std::string& args) {
    return RunBinary("--headless " + args);
}

// The dumped object at this scene path, or null.
inline const engine::Json* FindObject(const engine::Json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

using testsupport::ReadFile;
using testsupport::ScratchDir;

}  // namespace ironlane::e2e
