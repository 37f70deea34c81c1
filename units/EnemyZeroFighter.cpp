#include "units/EnemyZeroFighter.h"

#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/physics/NamedLayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pools.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/Const.h"
#include "game/GameTools.h"
#include "tank/MGUnit.h"
#include "tank/PlayerTankUnit.h"

namespace ironlane {

namespace {
constexpr float kRadToDeg = 57.29578f;
const char* const kFloorLayer = "Floor";

// atan(dy / dz), with a plane straight above or below the tank looking straight down or up (and
// level when it is at the tank's very place) instead of a division by zero.
float LineOfSight(float dy, float dz) {
    if (dz == 0.0f)
        return dy > 0.0f ? engine::Mathf::PI * 0.5f : dy < 0.0f ? -engine::Mathf::PI * 0.5f : 0.0f;
    return std::atan(dy / dz);
}
}  // namespace

void EnemyZeroFighter::Awake() {
    EnemyAtkUnit::Awake();
    onAtk.Add(this, &EnemyZeroFighter::OnAtk);
    mgL = GameTools::FindObject<MGUnit>(transform(), "mesh/MG_L");
    mgR = GameTools::FindObject<MGUnit>(transform(), "mesh/MG_R");
    propeller = transform()->Find("mesh/LightPlane_FrontPropeller");
    // Before the guns' own start step, which builds on shoot_intrv.
    for (MGUnit* gun : {mgL, mgR}) {
        if (!gun) continue;
        gun->shoot_intrv = kShootInterval;
        gun->SetBullte(GameTools::Init()->enemy_mGbullet);
    }
    desFx = GameTools::LoadTemplate(Const::path_enemyBK_desFx);
    unitKillHint = Const::GetText("ZeroFighter_killHint");
    atk_range = kAtkRange;
}

void EnemyZeroFighter::OnEnable() {
    pullUp = false;
    EnemyAtkUnit::OnEnable();
    engine::Vector3 p = transform()->position();
    p.y = kHeight;
    transform()->SetPosition(p);
}

void EnemyZeroFighter::OnAtk(bool b) {
    if (!b) return;
    for (MGUnit* gun : {mgL, mgR})
        if (gun) gun->FireSwitch(-mg_recoil, mg_recoil);
}

void EnemyZeroFighter::FixedUpdate() {
    if (propeller) propeller->Rotate(engine::Vector3::right(), kPropellerStep);

    engine::Transform* t = transform();
    if (!pullUp) {
        if (PlayerTankUnit* tank = GameTools::Init()->player) {
            const engine::Vector3 me = t->position();
            const engine::Vector3 it = tank->transform()->position();
            const float a = LineOfSight(me.y - it.y, me.z - it.z);
            t->SetEulerAngles({a * -kRadToDeg, 0.0f, 0.0f});
        }
    }

    // The step is taken in the plane's own axes: R applied to -14·dt·F, F being R applied to
    // forward, which flies it along twice its pitch, reversed.
    const engine::Quaternion r = t->rotation();
    const engine::Vector3 f = r * engine::Vector3::forward();
    const float dt = gameObject()->scene()->time().deltaTime();
    t->SetPosition(t->position() + r * (f * (-kSpeed * dt)));

    if (pullUp) return;
    static const engine::NamedLayerMask floorMask(kFloorLayer);
    std::vector<engine::Collider*> floor;
    const engine::Vector3 below = t->position() - engine::Vector3{0.0f, kGroundCheckDepth, 0.0f};
    const engine::Vector3 half{kGroundCheckHalf, kGroundCheckHalf, kGroundCheckHalf};
    if (engine::Physics::OverlapBox(below, half, engine::Quaternion::identity(), floorMask.mask(), floor) ==
        0)
        return;
    pullUpTween = engine::Tweens::Rotate(t, {kPullUpPitch, 0.0f, 0.0f}, kPullUpTime);
    if (engine::SpawnPool* pool = engine::Pools::Get("pool")) pool->Despawn(gameObject(), kLeaveAfter);
    pullUp = true;
}

void EnemyZeroFighter::OnDisable() {
    EnemyAtkUnit::OnDisable();
    pullUpTween.Kill();
}

void EnemyZeroFighter::Reflect(engine::FieldVisitor& v) {
    EnemyAtkUnit::Reflect(v);
    v.Field("mg_recoil", mg_recoil);
    v.Field("pullUp", pullUp);
    v.Ref("propeller", propeller);
    v.Ref("mgL", mgL);
    v.Ref("mgR", mgR);
}

}  // namespace ironlane
