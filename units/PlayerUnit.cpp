/*
 * Answers with the player tag as the side of the unit.
 */
#include "units/PlayerUnit.h"

#include "game/Const.h"

namespace ironlane {

std::string PlayerUnit::GetSelfTag() {
    return Const::playerTag;
}

}  // namespace ironlane
