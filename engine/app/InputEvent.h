#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Vector2.h"

namespace engine {

// One timed line of an input script: at a frame number (the first frame is 1) or at a real time
// in seconds since the start, one action.
struct InputEvent {
    enum class Action { PointerDown, PointerMove, PointerUp, Click, Ads, Key };

    bool byTime = false;
    int64_t frame = 0;  // when !byTime
    double time = 0.0;  // when byTime
    Action action = Action::PointerMove;
    Vector2 position;  // pointer events: screen pixels, origin bottom left, y up
    std::string text;  // click: the element's scene path; ads: ready|never|fail; key: escape|return|space
    int line = 0;      // line of the script it came from (for messages)
};

}  // namespace engine
