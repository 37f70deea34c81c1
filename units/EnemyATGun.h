#pragma once
#include "units/EnemyAtkUnit.h"

namespace ironlane {

// An anti-tank gun that fires rockets at the tank.
class EnemyATGun : public EnemyAtkUnit {
    ENGINE_COMPONENT(EnemyATGun)
};

}  // namespace ironlane
