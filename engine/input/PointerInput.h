#pragma once
#include <cstdint>

#include "engine/core/Vector2.h"

namespace engine {

// One event of the primary pointer as the platform (or an input script) reports it, in screen
// pixels with the origin at the bottom left and y up.
struct PointerInput {
    enum class Kind : uint8_t { Down, Move, Up };
    Kind kind = Kind::Move;
    Vector2 position;
    int pointerId = 0;
};

}  // namespace engine
