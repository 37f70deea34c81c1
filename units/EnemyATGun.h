#pragma once
#include "game/Const.h"
#include "units/EnemyAtkUnit.h"

namespace ironlane {

// An anti-tank gun that fires rockets at the tank.
class EnemyATGun : public EnemyAtkUnit {
    ENGINE_COMPONENT(EnemyATGun)
public:
    // The name the tank's hint line shows when one of its shots hits this kind.
    void Awake() override {
        unitKillHint = Const::GetText("ATpao_killHint");
        EnemyAtkUnit::Awake();
    }
};

}  // namespace ironlane
