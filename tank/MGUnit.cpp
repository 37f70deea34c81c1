/*
 * A burst runs as a task started by FireSwitch: it fires, adds heat, waits shoot_intrv and repeats
 * until it is switched off, held or too hot. Update cools the gun every frame, during a burst as
 * well. Each bullet's hit comes back through onHit, which is how the owner learns of damage done.
 * Start must run before the first shot, since it finds the muzzle.
 */
#include "tank/MGUnit.h"

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/pool/Pools.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/Const.h"
#include "game/GameTools.h"
#include "units/ProjectileUnit.h"

namespace ironlane {

void MGUnit::FireSwitch() {
    if (!canshoot) return;
    shooting = !shooting;
    if (shooting) {
        StartTask(Burst());
    } else {
        StopAllTasks();
        shooting = false;
    }
}

// Keeps the lower bound from earlier. The spread is stored even when this call ends the burst.
void MGUnit::FireSwitch(float max) {
    recoilNum.y = max;
    FireSwitch();
}

void MGUnit::FireSwitch(float min, float max) {
    recoilNum = {min, max};
    FireSwitch();
}

void MGUnit::Hold() {
    StopAllTasks();
    shooting = false;
}

std::string MGUnit::GetSelfTag() const {
    switch (sideTag) {
        case SideTag::Player:
            return Const::playerTag;
        case SideTag::Enemy:
            return Const::enemyTag;
    }
    return "unknow";
}

// With the default values a shot costs 0.65 heat after Start and the gap cools 0.36, so a burst
// gains about 0.29 per shot and passes 10 near the 34th, after some 5 seconds.
engine::Task MGUnit::Burst() {
    while (true) {
        FireOne();
        now_oh += one_shoot_cost;
        if (now_oh > overheat_time) {
            if (shoot_pos) PlaySound(GameTools::Init()->au_mgChiiii);
            canshoot = false;
            shooting = false;
            StopAllTasks();  // this burst included: it ends at once
            co_return;
        }
        co_await engine::WaitSeconds{shoot_intrv};
    }
}

void MGUnit::FireOne() {
    if (!shoot_pos) return;
    engine::Vector3 d = shoot_pos->forward();
    // The offset goes on world x alone: a spread of -0.04 to 0.04 on a straight shot gives x
    // within those bounds.
    if (recoilNum.x != 0.0f || recoilNum.y != 0.0f)
        d.x = engine::Random::global().Range(d.x + recoilNum.x, d.x + recoilNum.y);
    // A gun nobody listens to fires shots that report to nobody.
    ProjectileUnit::HitReport report;
    if (!onHit.empty()) {
        // The bullet may outlive the gun, so the report holds a handle and drops the hit once the
        // gun is gone.
        report = [gun = engine::Handle<MGUnit>(this)](float dmg, float hp, std::string hint) {
            if (MGUnit* g = gun.get()) g->onHit.Invoke(dmg, hp, std::move(hint));
        };
    }
    if (ProjectileUnit* shot =
            ProjectileUnit::Fire(bullte, shoot_pos->position(), d, std::move(report), shoot_dmg))
        shot->SetTrilMat(bulletMat);
    GameTools* tools = GameTools::Init();
    switch (engine::Random::global().RangeInclusive(0, 2)) {
        case 0:
            PlaySound(tools->au_mg1);
            break;
        case 1:
            PlaySound(tools->au_mg3);
            break;
        default:
            PlaySound(tools->au_mg2);
            break;
    }
}

void MGUnit::PlaySound(const std::string& sound) const {
    engine::SpawnPool* au = engine::Pools::Get("au");
    if (au && !sound.empty()) au->Spawn(sound, shoot_pos->position(), engine::Quaternion::identity());
}

void MGUnit::Start() {
    one_shoot_cost += shoot_intrv;
    shoot_pos = transform()->Find("shoot_pos");
    shooting = false;
}

void MGUnit::OnEnable() {
    // A stale true here would make the next FireSwitch stop a burst instead of starting one.
    shooting = false;
}

void MGUnit::Update() {
    now_oh = engine::Mathf::Clamp(now_oh - kCoolingRate * gameObject()->scene()->time().deltaTime(), 0.0f,
                                  kMaxHeat);
    if (now_oh > 0.0f) canshoot = true;
}

void MGUnit::Reflect(engine::FieldVisitor& v) {
    v.Field("sideTag", sideTag);
    v.Field("overheat_time", overheat_time);
    v.Field("one_shoot_cost", one_shoot_cost);
    v.Field("shoot_intrv", shoot_intrv);
    v.Field("shoot_dmg", shoot_dmg);
    v.Resource("bulletMat", bulletMat, "Material");
    v.Resource("bullte", bullte, "Template");
    v.Field("recoilNum", recoilNum);
    v.Field("canshoot", canshoot);
    v.Field("now_oh", now_oh);
    v.Field("shooting", shooting);
}

}  // namespace ironlane
