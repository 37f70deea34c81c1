#pragma once
#include "engine/scene/Behaviour.h"

namespace ironlane {

// A push button that reports presses and releases (the repair button).
class ButtonPlus : public engine::Behaviour {
    ENGINE_COMPONENT(ButtonPlus)
};

}  // namespace ironlane
