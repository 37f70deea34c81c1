/*
 * Calls OnPlayerPick when the object that touches the trigger itself carries a PlayerTankUnit, and
 * ignores other contacts.
 */
#include "units/Item.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "tank/PlayerTankUnit.h"

namespace ironlane {

void Item::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    if (auto* tank = other->gameObject()->GetComponent<PlayerTankUnit>()) OnPlayerPick(tank);
}

}  // namespace ironlane
