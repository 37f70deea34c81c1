#include "units/Upgrade_Item.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "tank/PlayerTankUnit.h"

namespace ironlane {

void Upgrade_Item::Awake() {
    if (engine::GameObject* icon = gameObject()->scene()->Find("ico_upgrade")) spr = icon->transform();
}

void Upgrade_Item::Start() {
    if (!spr) return;
    // Half a turn every 1.4 s, each loop adding the same turn again.
    engine::Tweens::Rotate(spr, engine::Vector3{0, 180, 0}, 1.4f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

void Upgrade_Item::OnPlayerPick(PlayerTankUnit* u) {
    u->OnUpgradeStation();
    gameObject()->scene()->Destroy(gameObject(), 1.0f);
}

}  // namespace ironlane
