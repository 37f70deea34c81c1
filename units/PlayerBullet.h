#pragma once
#include "units/PlayerUnit.h"

namespace ironlane {

// A player-side unit with no behaviour of its own: it never subscribes to its contact event, so
// it ignores every contact.
class PlayerBullet : public PlayerUnit {
    ENGINE_COMPONENT(PlayerBullet)
};

}  // namespace ironlane
