#pragma once
#include "units/Unit.h"

namespace ironlane {

// A bunker armed with side guns and a machine gun.
class EnemyBunker : public Unit {
    ENGINE_COMPONENT(EnemyBunker)
};

}  // namespace ironlane
