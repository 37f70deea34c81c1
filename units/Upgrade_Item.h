#pragma once
#include "units/Item.h"

namespace ironlane {

// The upgrade station: stops the tank and opens the skill choice, then vanishes a second later.
class Upgrade_Item : public Item {
    ENGINE_COMPONENT(Upgrade_Item)
public:
    // The station's spinning icon ("ico_upgrade").
    engine::Transform* spr = nullptr;

    void Awake() override;
    void Start() override;
    void OnPlayerPick(PlayerTankUnit* u) override;
};

}  // namespace ironlane
