#pragma once
#include "engine/scene/Behaviour.h"

namespace ironlane {

// A list of hint lines beside a cursor: what a hit struck and the points it scored.
class PlayerKillHint : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerKillHint)
};

}  // namespace ironlane
