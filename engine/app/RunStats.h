#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/assets/JsonFormat.h"

namespace engine {

class Scene;

// What a long run is watched for (--stats FILE): every `every` seconds of run time a JSON line of
//   {"time" (run seconds), "gameTime" (game seconds), both across relaunches, "launch", "frame"
//    (of this launch), "rssKiB",
//    "objects" (live scene objects, pooled ones included), "frames" (since the last line),
//    "frameMs": {"mean", "max"} (steady wall-clock per frame since the last line),
//    "state": {class-wide game state}}
// One instance lasts the whole process, so a relaunched game continues the same file and clock.
class RunStats {
public:
    // Throws AppError when the file cannot be written.
    RunStats(const std::string& path, double everySeconds);

    // After each frame: its wall-clock seconds and its real (unscaled) step.
    void FrameDone(const Scene& scene, double wallSeconds, double realStep);
    // The game was started afresh in the same process.
    void Relaunched() {
        ++launch_;
        gameBefore_ += lastGameTime_;
        lastGameTime_ = 0.0;
    }

    // The line as it would be written now (without resetting the frame-time window).
    Json Line(const Scene& scene) const;

private:
    void Write(const Scene& scene);

    std::string path_;
    std::ofstream out_;
    double every_;
    double time_ = 0.0;
    double gameBefore_ = 0.0;    // game time of the launches before this one
    double lastGameTime_ = 0.0;  // this launch's game time at its last frame
    double next_ = 0.0;
    int launch_ = 1;
    int64_t frames_ = 0;
    double wallSum_ = 0.0, wallMax_ = 0.0;
};

}  // namespace engine
