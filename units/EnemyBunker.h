#pragma once
#include "game/Const.h"
#include "units/EnemyFixedUnit.h"

namespace ironlane {

// A bunker armed with side guns and a machine gun.
class EnemyBunker : public EnemyFixedUnit {
    ENGINE_COMPONENT(EnemyBunker)
public:
    // The name the tank's hint line shows when one of its shots hits this kind.
    void Awake() override {
        unitKillHint = Const::GetText("Bunker_killHint");
        EnemyFixedUnit::Awake();
    }
};

}  // namespace ironlane
