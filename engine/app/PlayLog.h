#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/assets/JsonFormat.h"

namespace engine {

class Scene;

// The autoplay run's record for the balance report (--autoplay-log): JSON Lines holding what the
// bot noted (screens it saw, skills offered and taken, lives it saw go) and, once a second of
// game time, a sample of the game's class-wide state (score, level, lives, what destroyed
// the player last), each stamped with the frame and the game time. Lines are flushed as written.
class PlayLog {
public:
    // Throws AppError if the file cannot be written.
    explicit PlayLog(const std::string& path);

    void Note(Json note, int64_t frame, double gameTime);
    // Writes a state sample when a new second of game time has begun.
    void MaybeSample(const Scene& scene);

private:
    void Write(const Json& line);

    std::ofstream out_;
    std::string path_;
    int64_t lastSecond_ = -1;
};

}  // namespace engine
