// Running the game binary from an end-to-end test, and reading what it wrote.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A file name of this process under the temporary folder.
inline std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/ironlane_e2e_" + std::to_string(::getpid()) + "_" +
           name;
}

}  // namespace ironlane::e2e
