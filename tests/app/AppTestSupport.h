#pragma once
// Runs the built ironlane executable and keeps what it printed; scratch folders for its files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchDir.h"

extern char** environ;

namespace apptest {

// A canvas with one button over an image, 200 x 100 reference pixels, centred at (540, 1000).
inline const char* kButtonScene = R"({"objects": [
  {"name": "Canvas", "components": [{"kind": "Canvas"}], "children": [
    {"name": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}, "children": [
      {"name": "btn_go", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [540, 1000],
                                  "sizeDelta": [200, 100]},
       "components": [{"kind": "Image"}, {"kind": "Button"}]}]}]}]})";

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

using testsupport::ReadFile;
using testsupport::ScratchDir;
using testsupport::WriteFile;

// Runs IRONLANE_BINARY_DIR/ironlane with the arguments; stdout and stderr go to files in `dir`.
inline RunResult RunIronlane(const std::vector<std::string>& args, const ScratchDir& dir) {
    std::string exe = std::string(IRONLANE_BINARY_DIR) + "/ironlane";
    std::vector<std::string> all = {exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::string outPath = (dir / "stdout.txt").string(), errPath = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    RunResult r;
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    return r;
}

}  // namespace apptest
