/*
 * Collects named durations in one mutex-guarded state and prints them as a single log line. Note
 * adds to a phase, NoteSince measures one and hands back the start of the next, and
 * FirstFramePresented stamps the total and logs once until Reset.
 */
#include "engine/platform/StartupTimes.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Taken while the program's statics are set up, before main().
const StartupTimes::Clock::time_point g_processStart = StartupTimes::Clock::now();

struct State {
    std::mutex mutex;
    std::vector<std::pair<std::string, double>> phases;  // in the order they were first noted
    double firstFrame = -1.0;
    bool logged = false;
};

// Built on first use, so it is ready even for a call made while other statics are being set up.
State& state() {
    static State s;
    return s;
}

}  // namespace

StartupTimes::Clock::time_point StartupTimes::processStart() {
    return g_processStart;
}

double StartupTimes::SinceStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - g_processStart).count();
}

void StartupTimes::Note(std::string_view phase, double ms) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    for (auto& [name, value] : s.phases)
        if (name == phase) {
            // Noting 12 ms and later 5 ms under one name leaves a single entry of 17 ms in its
            // first place.
            value += ms;
            return;
        }
    s.phases.emplace_back(std::string(phase), ms);
}

StartupTimes::Clock::time_point StartupTimes::NoteSince(std::string_view phase, Clock::time_point begin) {
    // One clock reading ends this phase and begins the next, so chained phases leave no gap.
    const Clock::time_point now = Clock::now();
    Note(phase, std::chrono::duration<double, std::milli>(now - begin).count());
    return now;
}

void StartupTimes::FirstFramePresented() {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        if (s.logged) return;
        s.logged = true;
        s.firstFrame = SinceStart();
    }
    // Called outside the block above because Line locks the same mutex, which is not recursive.
    Log::Info(Line());
}

std::string StartupTimes::Line() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::string line = "startup ms:";
    char buf[64];
    for (const auto& [name, ms] : s.phases) {
        // snprintf cuts an entry longer than 63 characters instead of overrunning buf.
        std::snprintf(buf, sizeof buf, " %s=%.1f", name.c_str(), ms);
        line += buf;
    }
    if (s.firstFrame >= 0) {
        std::snprintf(buf, sizeof buf, " first_frame=%.1f", s.firstFrame);
        line += buf;
    }
    return line;
}

void StartupTimes::Reset() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.phases.clear();
    s.firstFrame = -1.0;
    s.logged = false;
}

}  // namespace engine
