#pragma once
#include "units/EnemyAtkUnit.h"

namespace ironlane {

// A fighter plane that dives at the tank.
class EnemyZeroFighter : public EnemyAtkUnit {
    ENGINE_COMPONENT(EnemyZeroFighter)
};

}  // namespace ironlane
