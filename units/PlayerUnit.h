#pragma once
#include "units/Unit.h"

namespace ironlane {

// A unit of the player's side: tagged "Player".
class PlayerUnit : public Unit {
public:
    std::string GetSelfTag() override;

protected:
    PlayerUnit() = default;
};

}  // namespace ironlane
