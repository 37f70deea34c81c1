#pragma once
#include "units/Unit.h"

namespace ironlane {

// A fighter plane that dives at the tank.
class EnemyZeroFighter : public Unit {
    ENGINE_COMPONENT(EnemyZeroFighter)
};

}  // namespace ironlane
