#pragma once
#include "units/Unit.h"

namespace ironlane {

// A shot: a shell, a machine-gun bullet or a rocket.
class ProjectileUnit : public Unit {
    ENGINE_COMPONENT(ProjectileUnit)
};

}  // namespace ironlane
