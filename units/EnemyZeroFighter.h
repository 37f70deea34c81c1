#pragma once
#include "engine/tween/TweenHandle.h"
#include "units/EnemyAtkUnit.h"

namespace ironlane {

class MGUnit;

// A fighter plane: placed 50 units up ahead of the tank, it dives at the tank with its propeller
// spinning, opens fire with both wing guns when the tank first comes within 80 units, pulls up near
// the ground and leaves the game 2 seconds later.
class EnemyZeroFighter : public EnemyAtkUnit {
    ENGINE_COMPONENT(EnemyZeroFighter)
public:
    static constexpr float kAtkRange = 80.0f;
    static constexpr float kShootInterval = 0.12f;
    static constexpr float kHeight = 50.0f;
    // Degrees per physics step, whatever the time scale.
    static constexpr float kPropellerStep = 200.0f;
    // Units per second along the plane's own axes (see FixedUpdate).
    static constexpr float kSpeed = 14.0f;
    // The floor box below the plane that starts the pull-up: its centre's depth and half-extents.
    static constexpr float kGroundCheckDepth = 2.4f;
    static constexpr float kGroundCheckHalf = 1.0f;
    static constexpr float kPullUpPitch = 62.0f;
    static constexpr float kPullUpTime = 0.8f;
    static constexpr float kLeaveAfter = 2.0f;

    // Bound of both guns' sideways spread.
    float mg_recoil = 0.06f;
    // Whether the pull-up has started on this spawn.
    bool pullUp = false;
    // "mesh/LightPlane_FrontPropeller", "mesh/MG_L" and "mesh/MG_R".
    engine::Transform* propeller = nullptr;
    MGUnit* mgL = nullptr;
    MGUnit* mgR = nullptr;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnAtk(bool b);
    // The pull-up tween of this spawn; killed at despawn so it cannot turn the next spawn.
    engine::TweenHandle pullUpTween;
};

}  // namespace ironlane
