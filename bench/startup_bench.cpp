// Start-up of the real windowed game: starts build/ironlane N times on the current display
// (`--frames 1`: one frame, then it quits) and reads the one line each run logs once its first
// frame is on the screen ("startup ms: window=… gl=… … first_frame=…"). Prints the median, min and
// max of every phase and of the whole, and, last, one line for scripts:
//   startup first_frame_ms=… min_ms=… max_ms=… wall_ms=… runs=N <phase>_ms=… …
// first_frame is the game's own figure (from its start to the first frame presented); wall is the
// time from spawning the process to reading that line, loading the program included. Phases that
// run on helper threads (fonts, shaders, warmup, audio) overlap the others. Exits 1 if a run fails
// or logs no such line, 2 without a display.
//
//   xvfb-run -a -s "-screen 0 1280x1280x24" build/bench/startup_bench [runs (default 15)] [binary]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Run {
    bool ok = false;
    double wallMs = 0.0;
    std::vector<std::pair<std::string, double>> phases;  // in the line's order
};

// "… startup ms: a=1.5 b=2 …" → the pairs.
std::vector<std::pair<std::string, double>> ParsePhases(const std::string& line) {
    std::vector<std::pair<std::string, double>> out;
    size_t at = line.find("startup ms:");
    if (at == std::string::npos) return out;
    at += 11;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        size_t eq = line.find('=', at), end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        if (eq == std::string::npos || eq > end) break;
        out.emplace_back(line.substr(at, eq - at), std::strtod(line.c_str() + eq + 1, nullptr));
        at = end;
    }
    return out;
}

Run StartOnce(const std::string& binary, const fs::path& home) {
    Run run;
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return run;
    const std::string settings = (home / "settings.ini").string();
    std::vector<std::string> args = {binary, "--frames", "1", "--settings", settings};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The player's own log and settings stay untouched.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        if (v.rfind("XDG_STATE_HOME=", 0) != 0 && v.rfind("XDG_CONFIG_HOME=", 0) != 0) env.push_back(v);
    }
    env.push_back("XDG_STATE_HOME=" + home.string());
    env.push_back("XDG_CONFIG_HOME=" + home.string());
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipeFd[1], 1);
    posix_spawn_file_actions_adddup2(&fa, pipeFd[1], 2);
    posix_spawn_file_actions_addclose(&fa, pipeFd[0]);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(pipeFd[1]);
    if (spawned != 0) {
        close(pipeFd[0]);
        return run;
    }
    std::string pending;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFd[0], buf, sizeof buf)) > 0) {
        pending.append(buf, size_t(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (run.phases.empty() && line.find("startup ms:") != std::string::npos) {
                run.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                run.phases = ParsePhases(line);
            }
        }
    }
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !run.phases.empty();
    return run;
}

struct Stat {
    double median = 0, min = 0, max = 0;
};

Stat StatOf(std::vector<double> v) {
    Stat s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    s.min = v.front();
    s.max = v.back();
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    std::string binary;
    if (argc > 2) {
        binary = argv[2];
    } else {
        std::error_code ec;
        binary = (fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "ironlane").string();
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "startup_bench: no DISPLAY (run it under xvfb-run or on a desktop)\n");
        return 2;
    }
    char dirTemplate[] = "/tmp/ironlane-startup-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        std::perror("startup_bench: mkdtemp");
        return 1;
    }
    const fs::path home = dirTemplate;

    std::vector<std::string> order;  // phases in the order the runs logged them
    std::map<std::string, std::vector<double>> values;
    std::vector<double> wall;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        Run r = StartOnce(binary, home);
        if (!r.ok) {
            ++failed;
            continue;
        }
        wall.push_back(r.wallMs);
        for (const auto& [name, ms] : r.phases) {
            if (!values.count(name)) order.push_back(name);
            values[name].push_back(ms);
        }
    }
    std::error_code ec;
    fs::remove_all(home, ec);
    if (failed == runs) {
        std::fprintf(stderr, "startup_bench: %s never logged its start-up line\n", binary.c_str());
        return 1;
    }
    // first_frame last, as the line has it.
    std::printf("%-14s %9s %9s %9s %5s\n", "phase (ms)", "median", "min", "max", "runs");
    for (const std::string& name : order) {
        Stat s = StatOf(values[name]);
        std::printf("%-14s %9.1f %9.1f %9.1f %5zu\n", name.c_str(), s.median, s.min, s.max,
                    values[name].size());
    }
    const Stat w = StatOf(wall);
    std::printf("%-14s %9.1f %9.1f %9.1f %5zu\n", "wall", w.median, w.min, w.max, wall.size());
    const Stat f = StatOf(values["first_frame"]);
    std::printf("startup first_frame_ms=%.1f min_ms=%.1f max_ms=%.1f wall_ms=%.1f runs=%zu", f.median, f.min,
                f.max, w.median, wall.size());
    for (const std::string& name : order)
        if (name != "first_frame") std::printf(" %s_ms=%.1f", name.c_str(), StatOf(values[name]).median);
    std::printf("\n");
    if (failed > 0) {
        std::fprintf(stderr, "startup_bench: %d of %d runs failed\n", failed, runs);
        return 1;
    }
    return 0;
}
