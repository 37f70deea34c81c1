#pragma once
#include <cstdint>
#include <optional>

#include "engine/assets/JsonFormat.h"

namespace engine {

class GameObject;
class Scene;

// The diagnostic snapshot of a running game, one JSON object:
//   {"frame", "time" (real seconds), "gameTime" (scaled seconds), "timeScale", "seed",
//    "objects": [{"path", "active", "position", "rotation", "scale", "components": {Kind: {...}}}],
//    "state": {ClassName: {...}}, "settings": {key: value}, "log": ["WARN message", ...]}
// Objects come depth first in scene order; poses are world poses (Euler degrees, lossy scale);
// "active" is the object's own flag. A component's block holds its Reflect fields (and "enabled"
// for behaviours); a second component of one kind on an object is "Kind#2". References are
// written as scene paths. Floats print as their shortest exact text, so a run replayed with the
// same seed and input gives the same bytes.
class SceneDump {
public:
    static Json Write(const Scene& scene, std::optional<uint64_t> seed);
    static Json WriteObject(GameObject* go);
    // One line of the dump's log (the time of day is left out: it differs between runs).
    static Json LogLines();
};

}  // namespace engine
