#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
class GameRun;
}  // namespace engine

// The game's level-6 scene for the rendering benchmarks (the desktop's and the browser's): the
// real scene driving, with 60 enemies (the four kinds), 150 shots with trails and 20 effects going
// off again and again. Game behaviours on the added objects are switched off so the scene stays
// the same from frame to frame, the tank and the game controller stand still too (so nothing is
// placed or cleared); the shots are flown by Frame.
class Level6Scene {
public:
    // Starts a game on the run (start, a skill, a moment of driving) and adds the crowd.
    void Build(engine::GameRun& run);
    // What the fight would do for one frame: fly the shots, set off effects that have ended, step.
    void Frame(engine::GameRun& run);

private:
    struct Shot {
        engine::Handle<engine::GameObject> go;
        engine::Vector3 from, velocity;
        float age;
    };
    struct Effect {
        std::string path;
        engine::Vector3 at;
        engine::Handle<engine::GameObject> go;
    };
    std::vector<Shot> shots_;
    std::vector<Effect> effects_;
};
