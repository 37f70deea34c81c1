#pragma once
#include "units/EnemyFixedUnit.h"

namespace ironlane {

// An anti-tank barrier (a steel hedgehog) standing on the track.
class EnemyAnitBarrier : public EnemyFixedUnit {
    ENGINE_COMPONENT(EnemyAnitBarrier)
};

}  // namespace ironlane
