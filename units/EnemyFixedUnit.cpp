/*
 * Refills the hit points after the inherited start step has run.
 */
#include "units/EnemyFixedUnit.h"

namespace ironlane {

void EnemyFixedUnit::Start() {
    EnemyUnit::Start();
    now_hp = max_hp;
}

}  // namespace ironlane
