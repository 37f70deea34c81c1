#pragma once
#include "units/EnemyFixedUnit.h"

namespace ironlane {

// A bunker armed with side guns and a machine gun.
class EnemyBunker : public EnemyFixedUnit {
    ENGINE_COMPONENT(EnemyBunker)
};

}  // namespace ironlane
