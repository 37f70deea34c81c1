#pragma once
#include "units/EnemyFixedUnit.h"

namespace ironlane {

class EnemyATGun;
class MGUnit;

// A bunker with two side anti-tank guns and a machine gun. Every spawn draws a level from 1 to 4
// that decides which weapons are on, and ties the machine gun's fire to the attack switch of one
// side gun: it fires while that gun has the tank in range.
class EnemyBunker : public EnemyFixedUnit {
    ENGINE_COMPONENT(EnemyBunker)
public:
    // Bounds of the machine gun's sideways spread.
    static constexpr float kMgSpread = 0.04f;
    // Height added to the spawn point, and the heading every spawn faces (world yaw, degrees).
    static constexpr float kRaise = 1.0f;
    static constexpr float kYaw = 180.0f;
    // The side guns' arcs of world yaw, set on every spawn.
    static constexpr float kLeftArcMin = 140.0f, kLeftArcMax = 202.0f;
    static constexpr float kRightArcMin = 158.0f, kRightArcMax = 220.0f;

    // The level drawn on this spawn, 1 to 4.
    int bunkerLv = 1;
    // The side guns "en_AT_s_R" and "en_AT_s_L" and the machine gun "MG".
    EnemyATGun* aTGun_R = nullptr;
    EnemyATGun* aTGun_L = nullptr;
    MGUnit* mg = nullptr;
    // The side gun whose attack switch drives the machine gun on this spawn; none if the gun is off.
    EnemyATGun* at_alt = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnMgShoot(bool b);
    // Switches the weapons for bunkerLv and the draw v, and chooses at_alt.
    void ApplyLevel(float v);
};

}  // namespace ironlane
