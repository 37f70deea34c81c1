#include "units/EnemyATGun.h"

#include "engine/anim/Animation.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/pool/Pools.h"
#include "engine/scene/GameObject.h"
#include "game/Const.h"
#include "game/GameTools.h"
#include "tank/PlayerTankUnit.h"
#include "units/ProjectileUnit.h"

namespace ironlane {

bool EnemyATGun::add_anim_e = false;

void EnemyATGun::ResetClassState() {
    add_anim_e = false;
}

void EnemyATGun::Awake() {
    EnemyAtkUnit::Awake();
    aT_rocket = transform()->Find("AT_rocket");
    launch_pos = aT_rocket ? aT_rocket->Find("launch_pos") : nullptr;
    unitKillHint = Const::GetText("ATpao_killHint");
    desFx = GameTools::LoadTemplate(Const::path_enemyAT_desFx);
    // The clip's event names the method; the gun answers to that name.
    OnAnimationEvent("LaunchRocket", [this] { LaunchRocket(); });
}

void EnemyATGun::Start() {
    EnemyAtkUnit::Start();
    anim = gameObject()->GetComponent<engine::Animation>();
    // The flag is set only once the event is in the clip: a gun without the clip adds nothing.
    if (!add_anim_e && anim && anim->AddEvent(kAtkClip, kLaunchTime, "LaunchRocket")) add_anim_e = true;
}

void EnemyATGun::OnEnable() {
    EnemyAtkUnit::OnEnable();
    if (aT_rocket)
        aT_rocket->SetEulerAngles({0.0f, engine::Random::global().Range(rota_clamp.x, rota_clamp.y), 0.0f});
    onAtk.Add(this, &EnemyATGun::OnAtk);
}

void EnemyATGun::Update() {
    EnemyAtkUnit::Update();
    if (PlayerTankUnit* tank = GameTools::Init()->player) {
        const engine::Vector3 at = tank->transform()->position();
        aim_pos = {at.x, transform()->position().y, at.z};
    }
    if (!Can_atk() || !aT_rocket) return;
    aT_rocket->LookAt(aim_pos);
    // Euler angles read back lie in [0, 360): the arc is a plain interval of world yaw.
    engine::Vector3 e = aT_rocket->eulerAngles();
    e.y = engine::Mathf::Clamp(e.y, rota_clamp.x, rota_clamp.y);
    aT_rocket->SetEulerAngles(e);
}

void EnemyATGun::OnAtk(bool b) {
    if (!anim) return;
    if (b)
        anim->Play();
    else
        anim->Stop();
}

void EnemyATGun::LaunchRocket() {
    if (!launch_pos) return;
    GameTools* tools = GameTools::Init();
    const engine::Vector3 at = launch_pos->position();
    ProjectileUnit::Fire(tools->enemy_AT_rocket, at, launch_pos->forward(), nullptr, 0.0f);
    if (engine::SpawnPool* au = engine::Pools::Get("au"); au && !tools->au_ATpao.empty())
        au->Spawn(tools->au_ATpao, at, engine::Quaternion::identity());
}

void EnemyATGun::OnDisable() {
    EnemyAtkUnit::OnDisable();  // the attack switch goes off, which stops the clip
    onAtk.Remove(this, &EnemyATGun::OnAtk);
}

void EnemyATGun::Reflect(engine::FieldVisitor& v) {
    EnemyAtkUnit::Reflect(v);
    v.Ref("anim", anim);
    v.Ref("launch_pos", launch_pos);
    v.Ref("aT_rocket", aT_rocket);
    v.Field("aim_pos", aim_pos);
    v.Field("rota_clamp", rota_clamp);
}

}  // namespace ironlane
