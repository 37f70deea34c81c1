/*
 * Loads the destruction effect and kill hint once per object, then draws a fresh heading and size
 * on every enable, so a reused barrier looks different each time.
 */
#include "units/EnemyAnitBarrier.h"

#include "engine/core/Random.h"
#include "game/Const.h"
#include "game/GameTools.h"

namespace ironlane {

void EnemyAnitBarrier::Awake() {
    EnemyFixedUnit::Awake();
    desFx = GameTools::LoadTemplate(Const::path_enemyAtB_desFx);
    unitKillHint = Const::GetText("Barrier_killHint");
}

void EnemyAnitBarrier::OnEnable() {
    EnemyFixedUnit::OnEnable();
    engine::Random& random = engine::Random::global();
    // Stops at 359 because 360 would repeat heading 0.
    const int yaw = random.RangeInclusive(0, 359);
    transform()->SetEulerAngles({0.0f, static_cast<float>(yaw), 0.0f});
    const float k = random.Range(kMinScale, kMaxScale);
    transform()->SetLocalScale({k, k, k});
}

}  // namespace ironlane
