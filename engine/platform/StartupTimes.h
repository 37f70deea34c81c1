#pragma once
#include <chrono>
#include <string>
#include <string_view>

namespace engine {

// How long the way to the first windowed frame took, phase by phase: the window host and the app
// note each phase as it ends (on any thread) and, once the first frame is on the screen, one Info
// line sums them up: "startup ms: window=… gl=… shaders=… … first_frame=…". Phases that ran on a
// helper thread beside others overlap; first_frame is the time from the process's start.
class StartupTimes {
public:
    using Clock = std::chrono::steady_clock;

    // When the process started (as near as the program can tell: when its code was loaded).
    static Clock::time_point processStart();
    // Milliseconds since processStart().
    static double SinceStart();

    // Adds the milliseconds of one phase (added up when a phase is noted twice).
    static void Note(std::string_view phase, double ms);
    // Notes the time since `begin` and returns now, so phases can be chained.
    static Clock::time_point NoteSince(std::string_view phase, Clock::time_point begin);
    // Called when the first frame has been presented: logs the line once; later calls do nothing.
    static void FirstFramePresented();
    // The line as it stands (for tests and the log).
    static std::string Line();
    // Forgets what was noted (for tests; the process start stays).
    static void Reset();
};

}  // namespace engine
