#pragma once
#include "units/EnemyUnit.h"

namespace ironlane {

// An enemy that stands on the ground (anti-tank gun, bunker, barrier; the plane reuses it).
class EnemyFixedUnit : public EnemyUnit {
public:
    // Also makes sure the hit points are full.
    void Start() override;

protected:
    EnemyFixedUnit() = default;
};

}  // namespace ironlane
