#pragma once

namespace ironlane {

// The tank's base values of a new game: TankParamCfg copies them into the tank, its guns and the
// class-wide tuning values before the game's skills are applied.
struct PlayerTankParam {
    float maxHp = 100.0f;
    float cannonCD = 2.0f;      // main-gun reload seconds
    float cannonAimBlt = 1.0f;  // real seconds of slowed aiming
    float cannonDmg = 80.0f;
    float mgLong = 10.0f;    // guns' overheat level
    float mgRecoil = 0.04f;  // half-width of the bullets' sideways spread
    bool doubleMg = false;
    float mgDmg = 10.0f;
    int life = 2;
    float repareTime = 7.0f;   // taps per repair
    float aTKToRepare = 0.0f;  // hit points regained per machine-gun hit

    // A record with the values of a new game.
    static PlayerTankParam Init() { return PlayerTankParam{}; }
};

}  // namespace ironlane
