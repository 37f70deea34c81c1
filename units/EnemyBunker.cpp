/*
 * Sets up a bunker's weapons afresh on each spawn. Awake finds the guns once; OnEnable switches
 * them all on, then lets the drawn level switch some off and pick at_alt, the side gun whose onAtk
 * event starts and stops the machine gun. OnDisable undoes that subscription, so the next spawn
 * can choose another gun.
 */
#include "units/EnemyBunker.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Slider.h"
#include "game/Const.h"
#include "game/GameTools.h"
#include "tank/MGUnit.h"
#include "units/EnemyATGun.h"

namespace ironlane {

namespace {
void SetOn(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void EnemyBunker::Awake() {
    EnemyFixedUnit::Awake();
    aTGun_R = GameTools::FindObject<EnemyATGun>(transform(), "en_AT_s_R");
    aTGun_L = GameTools::FindObject<EnemyATGun>(transform(), "en_AT_s_L");
    mg = GameTools::FindObject<MGUnit>(transform(), "MG");
    if (mg) mg->SetBullte(GameTools::Init()->enemy_mGbullet);
    unitKillHint = Const::GetText("Bunker_killHint");
    desFx = GameTools::LoadTemplate(Const::path_enemyBK_desFx);
}

void EnemyBunker::OnEnable() {
    EnemyFixedUnit::OnEnable();
    // An earlier spawn may have left some weapons off, so everything is on before the level
    // removes any.
    SetOn(aTGun_R, true);
    SetOn(aTGun_L, true);
    SetOn(mg, true);
    // Levels 1 and 2 pick no gun, so a choice from an earlier spawn must not survive.
    at_alt = nullptr;
    transform()->SetEulerAngles({0.0f, kYaw, 0.0f});
    transform()->SetPosition(transform()->position() + engine::Vector3{0.0f, kRaise, 0.0f});
    // The side guns show no bars of their own.
    if (aTGun_R && aTGun_R->hp_bar) {
        for (EnemyATGun* gun : {aTGun_R, aTGun_L}) {
            if (engine::Slider* bar = gun ? gun->hp_bar.get() : nullptr)
                gameObject()->scene()->Destroy(bar->gameObject());
        }
    }
    engine::Random& random = engine::Random::global();
    bunkerLv = random.RangeInclusive(1, 4);
    ApplyLevel(random.Range(0.0f, 1.0f));
    if (at_alt && mg && mg->gameObject()->activeInHierarchy())
        at_alt->onAtk.Add(this, &EnemyBunker::OnMgShoot);
    if (aTGun_L) aTGun_L->rota_clamp = {kLeftArcMin, kLeftArcMax};
    if (aTGun_R) aTGun_R->rota_clamp = {kRightArcMin, kRightArcMax};
}

void EnemyBunker::ApplyLevel(float v) {
    switch (bunkerLv) {
        case 1:
            SetOn(mg, false);
            // A draw of 0.7 switches the right gun off, 0.5 or less the left one.
            SetOn(v > 0.5f ? aTGun_R : aTGun_L, false);
            break;
        case 2:
            SetOn(mg, false);
            break;
        case 3:
            SetOn(v > 0.5f ? aTGun_R : aTGun_L, false);
            at_alt = v > 0.5f ? aTGun_L : aTGun_R;  // the gun that stays on
            break;
        default:
            // Level 4 keeps both side guns, and the left one drives the machine gun.
            at_alt = aTGun_L;
            break;
    }
}

void EnemyBunker::OnMgShoot(bool b) {
    if (!mg) return;
    if (b)
        mg->FireSwitch(-kMgSpread, kMgSpread);
    else
        mg->Hold();
}

void EnemyBunker::OnDisable() {
    EnemyFixedUnit::OnDisable();
    // Called directly, because once the subscription is gone a false from the side gun no longer
    // gets here.
    if (mg) mg->Hold();
    if (at_alt) at_alt->onAtk.Remove(this, &EnemyBunker::OnMgShoot);
}

void EnemyBunker::Reflect(engine::FieldVisitor& v) {
    EnemyFixedUnit::Reflect(v);
    v.Field("bunkerLv", bunkerLv);
    v.Ref("aTGun_R", aTGun_R);
    v.Ref("aTGun_L", aTGun_L);
    v.Ref("mg", mg);
    v.Ref("at_alt", at_alt);
}

}  // namespace ironlane
