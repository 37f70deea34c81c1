/*
 * Launches pooled shots, moves them and reports their hits. Fire spawns a shot, fills in its
 * direction, report and damage, and books its return to the pool. From then on FixedUpdate moves
 * it while Update casts rays ahead and stores the impact point, facing and effect. A contact with
 * another unit reaches OnHitOthers, which sends the report whether or not a ray found anything and
 * uses the stored point just to place the effects.
 */
#include "units/ProjectileUnit.h"

#include "engine/assets/Resources.h"
#include "engine/physics/NamedLayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pools.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/Const.h"
#include "game/GameTools.h"

namespace ironlane {

using engine::Vector3;

namespace {
const char* const kPool = "pool";
}  // namespace

ProjectileUnit* ProjectileUnit::Fire(const std::string& projectile, Vector3 pos, Vector3 dir,
                                     HitReport onHitEvent, float dmg) {
    engine::SpawnPool* pool = engine::Pools::Get(kPool);
    if (!pool || projectile.empty()) return nullptr;
    engine::GameObject* go = pool->Spawn(projectile, pos, engine::Quaternion::LookRotation(dir));
    ProjectileUnit* shot = go ? go->GetComponent<ProjectileUnit>() : nullptr;
    if (!shot) return nullptr;
    shot->fly_dir = dir;
    // Replaced even when empty, so a report from an earlier life of the pooled shot is dropped.
    shot->onHitEvent = std::move(onHitEvent);
    if (dmg != 0.0f) shot->dmg_base = dmg;
    // With the default 2 s and 20 units per second a shot that meets nothing covers about 40
    // units.
    pool->Despawn(go, shot->lastTime);
    return shot;
}

ProjectileUnit* ProjectileUnit::Fire(const std::string& projectile, Vector3 pos, Vector3 dir,
                                     const std::string& projectilTag, HitReport onHitEvent, float dmg) {
    ProjectileUnit* shot = Fire(projectile, pos, dir, std::move(onHitEvent), dmg);
    if (!shot) return nullptr;
    shot->gameObject()->SetTag(projectilTag);
    // Both are set, so the object's tag and GetSelfTag agree.
    shot->this_tag = projectilTag;
    return shot;
}

void ProjectileUnit::SetTrilMat(const std::string& mat) {
    trail.SetMaterial(mat);
}

std::string ProjectileUnit::GetSelfTag() {
    return this_tag.empty() ? gameObject()->tag() : this_tag;
}

void ProjectileUnit::OnHitOthers(float other_dmg, float other_hp, Unit* u) {
    (void)other_dmg;  // a shot takes no damage
    // OnDisable touches just the trail, so hitPos, hitRot and hitfx still hold after the despawn.
    if (engine::SpawnPool* pool = engine::Pools::Get(kPool)) pool->Despawn(gameObject());
    if (onHitEvent) onHitEvent(GetDmg(), other_hp, u ? u->unitKillHint : std::string());
    // Zero means the last look-ahead found nothing: the hit was reported above, but there is no
    // place for an effect.
    if (hitPos == Vector3::zero()) return;
    if (!desFx.empty()) MakeEffect(desFx);
    engine::GameObject* fx = MakeEffect(hitfx);
    // The impact stays on the unit that was hit and moves with it.
    if (fx && u) fx->transform()->SetParent(u->transform(), true);
}

engine::GameObject* ProjectileUnit::MakeEffect(const std::string& path) const {
    if (path.empty()) return nullptr;
    return engine::Resources::Instantiate(path, *gameObject()->scene(), nullptr, hitPos,
                                          engine::Quaternion::LookRotation(hitRot));
}

void ProjectileUnit::OnTrailOn() {
    StartTask(TrailOn());
}

engine::Task ProjectileUnit::TrailOn() {
    // One physics step after the spawn the shot stands at its new start: no streak from its last place.
    co_await engine::NextFixedStep{};
    trail.SetOn(true);
}

void ProjectileUnit::Awake() {
    // Added once per object and removed in OnDestroy, so a respawn does not subscribe it twice.
    OnHitOthersEvent.Add(this, &ProjectileUnit::OnHitOthers);
    trail = TrailHook::Find(gameObject());
}

void ProjectileUnit::OnEnable() {
    OnTrailOn();
}

void ProjectileUnit::OnDisable() {
    // Off while pooled; the next OnEnable waits a physics step before switching it on again.
    trail.SetOn(false);
}

void ProjectileUnit::OnDestroy() {
    OnHitOthersEvent.Remove(this, &ProjectileUnit::OnHitOthers);
}

void ProjectileUnit::FixedUpdate() {
    // At 20 units per second a step of 0.02 s moves the shot 0.4 units, so the 2-unit look-ahead
    // reaches five steps on.
    transform()->Translate(transform()->forward() * (fly_speed * gameObject()->scene()->time().deltaTime()),
                           true);
}

void ProjectileUnit::Update() {
    LookAhead();
}

void ProjectileUnit::LookAhead() {
    // Resolved once: the shot looks ahead every frame.
    static const engine::NamedLayerMask enemyMask(Const::enemyTag);
    static const engine::NamedLayerMask playerMask(Const::playerTag);
    const Vector3 origin = transform()->position();
    const Vector3 dir = transform()->forward();
    GameTools* tools = GameTools::Init();
    // One pass answers both rays; an enemy ahead wins over the player's tank.
    engine::RaycastHit playerHit;
    const unsigned found = engine::Physics::RaycastPair(origin, dir, kLookAhead, enemyMask.mask(),
                                                        playerMask.mask(), hitinfo, playerHit);
    // Value 1 is the enemy ray and value 2 the player ray; a result of 3, both found, ends here.
    if (found & 1u) {
        hitPos = hitinfo.point;
        hitRot = hitinfo.normal - hitinfo.point;
        hitfx = tools->bulletfx_stone;
        return;
    }
    if (found & 2u) {
        hitinfo = playerHit;
        hitPos = hitinfo.point;
        hitRot = Vector3::forward();
        hitfx = tools->bulletfx_metal;
        return;
    }
    // Clears an old impact point; hitfx keeps its last path, which goes unread while hitPos is
    // zero.
    hitPos = Vector3::zero();
    hitRot = Vector3::zero();
}

void ProjectileUnit::Reflect(engine::FieldVisitor& v) {
    UnTagedUnit::Reflect(v);
    v.Field("fly_speed", fly_speed);
    v.Field("fly_dir", fly_dir);
    v.Field("this_tag", this_tag);
    v.Field("lastTime", lastTime);
    v.Field("hitPos", hitPos);
    v.Field("hitRot", hitRot);
}

}  // namespace ironlane
