#pragma once
#include "engine/scene/Behaviour.h"
#include "game/SideTag.h"

namespace ironlane {

// A machine gun: fires bursts of bullets, heats up and cools down.
class MGUnit : public engine::Behaviour {
    ENGINE_COMPONENT(MGUnit)
public:
    SideTag sideTag = SideTag::Player;
    void Reflect(engine::FieldVisitor& v) override { v.Field("sideTag", sideTag); }
};

}  // namespace ironlane
