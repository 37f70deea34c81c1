/*
 * Runs an enemy's hit points and the bar that shows them. Awake makes the bar hidden, OnEnable
 * refills the hit points, and Update keeps the bar over the enemy. A contact event reaches
 * OnHitOthers, which takes off the damage, shows the bar and restarts its hide countdown, and at
 * zero or below returns the enemy to the pool and plays the destruction effects. The hit handler
 * is added in Start and removed in OnDestroy, so it stays subscribed across pooled spawns.
 */
#include "units/EnemyUnit.h"

#include "camera/CamFlower.h"
#include "engine/assets/Resources.h"
#include "engine/pool/Pools.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "game/Const.h"
#include "game/GameTools.h"

namespace ironlane {

std::string EnemyUnit::GetSelfTag() {
    return Const::enemyTag;
}

void EnemyUnit::Awake() {
    // One bar per pooled enemy, made once and kept under the canvas for the enemy's life.
    GameTools* tools = GameTools::Init();
    if (!tools->main_canvas) return;
    engine::GameObject* bar = engine::Resources::Instantiate(Const::path_enemy_HPBar, *gameObject()->scene(),
                                                             tools->main_canvas->transform());
    if (!bar) return;
    hp_bar = bar->GetComponent<engine::Slider>();
    bar->SetActive(false);
}

void EnemyUnit::Reflect(engine::FieldVisitor& v) {
    Unit::Reflect(v);
    if (!v.showsRuntimeState()) return;
    engine::Slider* slider = hp_bar.get();
    engine::GameObject* bar = slider ? slider->gameObject() : nullptr;
    v.Ref("hp_bar", bar);
    // The countdown ends with the object too (a despawn), leaving its id behind.
    bool hidePending = hpBarHide != 0 && IsTaskRunning(hpBarHide);
    v.Field("hpBarHide", hidePending);
}

void EnemyUnit::Start() {
    Unit::Start();
    OnHitOthersEvent.Add(this, &EnemyUnit::OnHitOthers);
}

void EnemyUnit::OnEnable() {
    now_hp = max_hp;
}

void EnemyUnit::Update() {
    engine::Slider* bar = hp_bar.get();
    if (!bar) return;
    if (const engine::Camera* cam = engine::Camera::main()) {
        engine::Transform* t = bar->transform();
        t->SetPosition(cam->WorldToScreenPoint(transform()->position()));
        // Added in local units, after the screen position is set, so the raise counts in canvas
        // units and not pixels.
        t->SetLocalPosition(t->localPosition() + engine::Vector3{0, kBarRaise, 0});
    }
    // A share of the full value: 30 of 120 hit points gives 0.25.
    bar->SetValue(now_hp / max_hp);
}

void EnemyUnit::OnHitOthers(float other_dmg, float other_hp, Unit* u) {
    (void)other_hp;
    (void)u;
    now_hp -= other_dmg;
    if (hp_bar) {
        // A second hit 4 s after the first restarts the 6 s wait, so the bar stays up for 10 s in
        // all.
        StopTask(hpBarHide);
        ShowBar(true);
        hpBarHide = StartTask(HpBarHide(kBarShowTime));
    }
    GameTools* tools = GameTools::Init();
    engine::SpawnPool* au = engine::Pools::Get("au");
    if (au && !tools->au_hited.empty()) au->Spawn(tools->au_hited);
    if (now_hp > 0.0f) return;

    // Read before the despawn, so the sound and effect below use the place of death.
    const engine::Vector3 at = transform()->position();
    if (engine::SpawnPool* pool = engine::Pools::Get("pool")) pool->Despawn(gameObject());
    if (au && !tools->au_exp.empty()) au->Spawn(tools->au_exp, at, engine::Quaternion::identity());
    if (!desFx.empty())
        engine::Resources::Instantiate(desFx, *gameObject()->scene(), nullptr, at,
                                       engine::Quaternion::identity());
    if (tools->camFlower) tools->camFlower->CamShake();
}

engine::Task EnemyUnit::HpBarHide(float t) {
    co_await engine::WaitSeconds{t};
    ShowBar(false);
    hpBarHide = 0;
}

void EnemyUnit::ShowBar(bool show) {
    if (engine::Slider* bar = hp_bar.get()) bar->gameObject()->SetActive(show);
}

void EnemyUnit::OnDisable() {
    // Also hides the bar that the killing hit has just shown, as it does not hang below the enemy.
    ShowBar(false);
}

void EnemyUnit::OnDestroy() {
    OnHitOthersEvent.Remove(this, &EnemyUnit::OnHitOthers);
    // The bar lives under the canvas, not under the enemy: without this, every enemy destroyed for
    // good would leave its bar behind.
    if (engine::Slider* bar = hp_bar.get()) gameObject()->scene()->Destroy(bar->gameObject());
}

}  // namespace ironlane
