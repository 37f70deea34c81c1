#pragma once
#include "engine/scene/Behaviour.h"

namespace ironlane {

class PlayerTankUnit;

// A pick-up on the track: does something when the tank runs into it. Not a unit: no side, no
// hit points.
class Item : public engine::Behaviour {
public:
    virtual void OnPlayerPick(PlayerTankUnit* u) { (void)u; }
    void OnTriggerEnter(engine::Collider* other) override;

protected:
    Item() = default;
};

}  // namespace ironlane
