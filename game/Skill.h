#pragma once
#include <cstdint>

namespace ironlane {

// The tank skills a player can choose at the start and at upgrade stations.
enum class Skill : int32_t {
    MaxHPUp = 0,
    CannonCDLow = 1,
    CannonAimBltUp = 2,
    CannonDmgUp = 3,
    MgCDLow = 4,
    MgRecoilLow = 5,
    DoubleMg = 6,
    MgDmgUp = 7,
    OneMoreLife = 8,
    RepareTimeLow = 9,
    ATKToRepare = 10,
};

}  // namespace ironlane
