/*
 * Writes JSON Lines from two sources, notes handed in by the caller and periodic samples of the
 * registered class state. Both end in Write, which flushes and then tests the stream, so a failed
 * write throws at the line that hit it.
 */
#include "engine/app/PlayLog.h"

#include <cmath>

#include "engine/app/AppError.h"
#include "engine/app/StateRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

PlayLog::PlayLog(const std::string& path) : path_(path) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) throw AppError(path + ": cannot be written");
}

void PlayLog::Note(Json note, int64_t frame, double gameTime) {
    Json line = Json::object();
    line["frame"] = frame;
    line["gameTime"] = gameTime;
    // Copied after the stamps, so a note with its own "frame" or "gameTime" key replaces them.
    for (auto& [k, v] : note.items()) line[k] = v;
    Write(line);
}

void PlayLog::MaybeSample(const Scene& scene) {
    const double t = scene.time().time();
    const auto second = static_cast<int64_t>(std::floor(t));
    // Starting from -1, time 0.0 already gives a sample. A jump from 3.9 to 6.2 gives one line,
    // not one for each second passed.
    if (second == lastSecond_) return;
    lastSecond_ = second;
    Json line = Json::object();
    line["frame"] = scene.time().frameCount();
    line["gameTime"] = t;
    line["state"] = StateRegistry::global().Write([](GameObject* go) { return Json(go->path()); });
    Write(line);
}

void PlayLog::Write(const Json& line) {
    out_ << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    out_.flush();
    if (!out_) throw AppError(path_ + ": cannot be written");
}

}  // namespace engine
