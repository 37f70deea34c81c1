#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/HostSettings.h"

namespace engine {

// How the game was started: the command line, read once by the app and visible to the game
// (the language, the screen, whether it runs without a window).
struct GameOptions {
    bool help = false;
    bool headless = false;
    double frameTime = 1.0 / 60.0;                 // --dt, seconds of real time per frame when headless
    std::optional<uint64_t> seed;                  // --seed; else the script's, else the clock
    std::optional<int64_t> frames;                 // --frames: stop after this many frames
    std::optional<double> seconds;                 // --seconds: stop once this much game time has passed
    std::string inputFile;                         // --input: a script to replay
    std::string recordFile;                        // --record: write the input to this script
    std::string dumpFile;                          // --dump
    int dumpEvery = 0;                             // --dump-every N frames (0: only at the end)
    std::optional<int> screenWidth, screenHeight;  // --screen WxH
    std::string lang;                              // --lang cn|en (empty: the build's default)
    std::string adsFill;                           // --ads ready|never|fail (empty: the stored setting)
    std::string assetsDir;                         // --assets DIR (empty: the source tree's)
    std::string screenshotFile;                    // --screenshot
    bool overlay = false;                          // --overlay: the frame-time overlay shown
    std::string settingsFile;                      // --settings (headless default: kept in memory)
    std::string autoplay;                          // --autoplay: "good" or "novice" (empty: a person plays)
    std::string autoplayLogFile;                   // --autoplay-log
    int64_t monkeyEvents = 0;                      // --monkey N random pointer events (0: none)
    std::string statsFile;                         // --stats: memory, objects and frame times
    double statsEvery = 60.0;                      // --stats-every: seconds of run time between lines
    bool devImmortal = false;                      // --dev-immortal: the tank is never destroyed
    std::optional<bool> poolReuse;                 // --dev-pools reuse|fresh (unset: the build's)

    // What a window host opens with for these options: the screen as the window's size, the
    // screen of the script to replay (its header is read: AppError if it cannot be). The
    // title is the app's to add.
    HostSettings hostSettings() const;
    // A window's picture becomes the screen the run plays on.
    void SetScreen(int width, int height) {
        screenWidth = width;
        screenHeight = height;
    }

    // The options of the running game (defaults until the app sets them).
    static const GameOptions& current();
    static void SetCurrent(const GameOptions& options);
};

}  // namespace engine
