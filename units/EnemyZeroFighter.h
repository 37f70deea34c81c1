#pragma once
#include "game/Const.h"
#include "units/EnemyAtkUnit.h"

namespace ironlane {

// A fighter plane that dives at the tank.
class EnemyZeroFighter : public EnemyAtkUnit {
    ENGINE_COMPONENT(EnemyZeroFighter)
public:
    // The name the tank's hint line shows when one of its shots hits this kind.
    void Awake() override {
        unitKillHint = Const::GetText("ZeroFighter_killHint");
        EnemyAtkUnit::Awake();
    }
};

}  // namespace ironlane
