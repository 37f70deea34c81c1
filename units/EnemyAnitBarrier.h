#pragma once
#include "units/EnemyFixedUnit.h"

namespace ironlane {

// An anti-tank barrier (a steel hedgehog) standing on the track: no weapon, it hurts the tank only
// when the tank runs into it. Every spawn gives it a new heading and size.
class EnemyAnitBarrier : public EnemyFixedUnit {
    ENGINE_COMPONENT(EnemyAnitBarrier)
public:
    // Bounds of the uniform scale drawn on every spawn.
    static constexpr float kMinScale = 0.8f;
    static constexpr float kMaxScale = 1.4f;

    void Awake() override;
    void OnEnable() override;
};

}  // namespace ironlane
