/*
 * Gathers frame durations and run time on each FrameDone and, once run time reaches the next mark,
 * writes one JSON line and opens a new frame-time window. Run time and marks carry on across
 * relaunches, while the scene's own clock is added to the total of earlier launches.
 */
#include "engine/app/RunStats.h"

#include "engine/app/AppError.h"
#include "engine/app/StateRegistry.h"
#include "engine/core/ProcessMemory.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

RunStats::RunStats(const std::string& path, double everySeconds)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc), every_(everySeconds), next_(everySeconds) {
    if (!out_) throw AppError(path + ": cannot be written");
}

void RunStats::FrameDone(const Scene& scene, double wallSeconds, double realStep) {
    ++frames_;
    wallSum_ += wallSeconds;
    if (wallSeconds > wallMax_) wallMax_ = wallSeconds;
    time_ += realStep;
    lastGameTime_ = scene.time().time();
    // Run time adds up in float steps: allow a hair of rounding.
    if (time_ + 1e-9 < next_) return;
    // Stepping from the old mark keeps lateness from adding up: with a period of 10, a line
    // written at 10.3 is followed by one due at 20, not 20.3. After a step longer than the period,
    // the following frames each write a line until the mark has caught up.
    next_ += every_;
    Write(scene);
}

Json RunStats::Line(const Scene& scene) const {
    Json line = Json::object();
    line["time"] = time_;
    line["launch"] = launch_;
    line["frame"] = scene.time().frameCount();
    line["gameTime"] = gameBefore_ + scene.time().time();
    line["rssKiB"] = ProcessMemory::residentKiB();
    line["objects"] = scene.objectCount();
    line["frames"] = frames_;
    // Line can be asked for right after a write, when no frame is counted yet, hence the zero
    // guard. 0.5 s over 25 frames gives a mean of 20 ms.
    line["frameMs"] = {{"mean", frames_ ? wallSum_ / static_cast<double>(frames_) * 1000.0 : 0.0},
                       {"max", wallMax_ * 1000.0}};
    line["state"] = StateRegistry::global().Write([](GameObject* go) { return Json(go->path()); });
    return line;
}

void RunStats::Write(const Scene& scene) {
    out_ << Line(scene).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    out_.flush();
    if (!out_) throw AppError(path_ + ": cannot be written");
    frames_ = 0;
    wallSum_ = wallMax_ = 0.0;
}

}  // namespace engine
