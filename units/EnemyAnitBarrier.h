#pragma once
#include "game/Const.h"
#include "units/EnemyFixedUnit.h"

namespace ironlane {

// An anti-tank barrier (a steel hedgehog) standing on the track.
class EnemyAnitBarrier : public EnemyFixedUnit {
    ENGINE_COMPONENT(EnemyAnitBarrier)
public:
    // The name the tank's hint line shows when one of its shots hits this kind.
    void Awake() override {
        unitKillHint = Const::GetText("Barrier_killHint");
        EnemyFixedUnit::Awake();
    }
};

}  // namespace ironlane
