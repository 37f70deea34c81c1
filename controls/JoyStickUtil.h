#pragma once
#include "engine/scene/Behaviour.h"

namespace ironlane {

// The aim stick's screen area: dragging aims the main gun, a tap toggles the machine guns.
class JoyStickUtil : public engine::Behaviour {
    ENGINE_COMPONENT(JoyStickUtil)
public:
    static bool isdraging;
};

}  // namespace ironlane
