#pragma once
#include "units/Unit.h"

namespace ironlane {

// An anti-tank gun that fires rockets at the tank.
class EnemyATGun : public Unit {
    ENGINE_COMPONENT(EnemyATGun)
};

}  // namespace ironlane
