#pragma once
#include "units/Unit.h"

namespace ironlane {

// An anti-tank barrier (a steel hedgehog) standing on the track.
class EnemyAnitBarrier : public Unit {
    ENGINE_COMPONENT(EnemyAnitBarrier)
};

}  // namespace ironlane
