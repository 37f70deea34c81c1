#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"

namespace engine {

enum class WrapMode {
    Once,  // plays to the end, shows the last pose and stops
    Loop,  // starts over at the end, for ever
};

// A float property animated by a curve: the object at `path` below the animated object ("" = the
// object itself, "Turret/Barrel"), the property's name ("localPosition.x", "alpha") and optionally
// the component kind that owns it ("" = the first component on that object that has it).
struct AnimationBinding {
    std::string path;
    std::string component;
    std::string property;
    AnimationCurve curve;
};

// A named method called when the play head crosses `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
};

// A named clip of key-framed properties, with its events (kept sorted by time).
//
// As data (an element of Animation's clip list):
//   {"name": "fly", "length": 2, "loop": true,
//    "curves": [{"path": "", "property": "localPosition.y", "keys": [0, 0, 1, 2.5, 2, 0], "smooth": false}],
//    "events": [{"time": 1, "function": "Fire"}]}
// "keys" is a flat list of time, value pairs; "length" defaults to the last key's time; "loop",
// "smooth", "component" (on a curve) and "events" are optional.
class AnimationClip {
public:
    std::string name;
    float length = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationBinding> curves;

    const std::vector<AnimationEvent>& events() const { return events_; }
    // Keeps the events sorted by time; events at the same time fire in the order they were added.
    void AddEvent(float time, std::string function);

    nlohmann::json ToJson() const;
    // Reads one clip; false with `error` ("/curves/1/keys: expected time, value pairs") on bad data.
    static bool FromJson(const nlohmann::json& j, AnimationClip& out, std::string& error);

private:
    std::vector<AnimationEvent> events_;
};

}  // namespace engine
