#include "tank/PlayerTankUnit.h"

#include <cmath>

#include "camera/CamFlower.h"
#include "controls/ButtonPlus.h"
#include "controls/TouchUtil.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/NumberFormat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "tank/MGUnit.h"
#include "ui/NowSkill_state.h"
#include "ui/SkillSelect_state.h"
#include "ui/Tutorial_state.h"
#include "units/MainCamera.h"

namespace ironlane {

using engine::Vector3;

float PlayerTankUnit::aimBlt_time = 1.5f;
float PlayerTankUnit::mg_recoil = 0.02f;
float PlayerTankUnit::auto_sen = 1.2f;
int PlayerTankUnit::playerLife = 3;
int PlayerTankUnit::playerExtraLife = 1;
bool PlayerTankUnit::isPlayerAct = false;
std::vector<Skill> PlayerTankUnit::tankSkills;

namespace {
// Where the model stands when ready and where a loss leaves it.
constexpr Vector3 kModelHome{0.0f, 0.3f, 0.0f};
// While the tutorial has not passed this level the tank starts damaged.
constexpr int kTutorialFullHpLevel = 4;
constexpr float kTutorialStartHp = 80.0f;
// The life holder's dive while an icon goes, in canvas units.
constexpr float kLifeHolderDrop = 400.0f;

engine::Transform* TransformOf(engine::Component* c) { return c ? c->transform() : nullptr; }

template <class T>
void Show(T* c, bool show) {
    if (c) c->gameObject()->SetActive(show);
}
}  // namespace

void PlayerTankUnit::ResetClassState() {
    aimBlt_time = 1.5f;
    mg_recoil = 0.02f;
    auto_sen = 1.2f;
    playerLife = 3;
    playerExtraLife = 1;
    isPlayerAct = false;
    tankSkills.clear();
}

// --- parameters and skills ------------------------------------------------------------------------

void PlayerTankUnit::TankParamCfg(const PlayerTankParam& tankParam) {
    max_hp = tankParam.maxHp;
    gunload_time = tankParam.cannonCD;
    aimBlt_time = tankParam.cannonAimBlt;
    cannonDmg = tankParam.cannonDmg;
    if (player_MGUnit_R) player_MGUnit_R->overheat_time = tankParam.mgLong;
    if (player_MGUnit_L) player_MGUnit_L->overheat_time = tankParam.mgLong;
    mg_recoil = tankParam.mgRecoil;
    isAutoAim = false;
    isDoubleMg = tankParam.doubleMg;
    Show(player_MGUnit_L, false);
    if (player_MGUnit_R) player_MGUnit_R->transform()->SetLocalPosition(mgPos_m);
    if (player_MGUnit_R) player_MGUnit_R->shoot_dmg = tankParam.mgDmg;
    if (player_MGUnit_L) player_MGUnit_L->shoot_dmg = tankParam.mgDmg;
    playerLife = tankParam.life;
    repTime = tankParam.repareTime;
    atkRepare = tankParam.aTKToRepare;
    if (player_MGUnit_R) player_MGUnit_R->bulletMat = bulletMat_n;
    if (player_MGUnit_L) player_MGUnit_L->bulletMat = bulletMat_n;
    cannonMat = bulletMat_n;
}

void PlayerTankUnit::SkillCfg() {
    for (Skill s : tankSkills) {
        switch (s) {
            case Skill::MaxHPUp: max_hp *= 1.5f; break;
            case Skill::CannonCDLow: gunload_time *= 0.5f; break;
            case Skill::CannonAimBltUp: aimBlt_time *= 4.0f; break;
            case Skill::CannonDmgUp:
                cannonDmg *= 1.5f;
                cannonMat = bulletMat_s;
                break;
            case Skill::MgCDLow:
                for (MGUnit* g : {player_MGUnit_R, player_MGUnit_L})
                    if (g) g->overheat_time *= 2.0f;
                break;
            case Skill::MgRecoilLow:
                mg_recoil = 0.0f;
                isAutoAim = true;
                break;
            case Skill::DoubleMg: isDoubleMg = true; break;
            case Skill::MgDmgUp:
                for (MGUnit* g : {player_MGUnit_R, player_MGUnit_L}) {
                    if (!g) continue;
                    g->shoot_dmg *= 2.0f;
                    g->bulletMat = bulletMat_s;
                }
                break;
            case Skill::OneMoreLife: playerLife += 1; break;
            case Skill::RepareTimeLow: repTime = 4.0f; break;
            case Skill::ATKToRepare: atkRepare = 1.5f; break;
        }
    }
    ArrangeGuns();
    tankSkills.clear();
}

void PlayerTankUnit::ArrangeGuns() {
    Show(player_MGUnit_L, isDoubleMg);
    if (isDoubleMg) {
        if (player_MGUnit_L) player_MGUnit_L->transform()->SetLocalPosition(mgPos_l);
        if (player_MGUnit_R) player_MGUnit_R->transform()->SetLocalPosition(mgPos_r);
    } else if (player_MGUnit_R) {
        player_MGUnit_R->transform()->SetLocalPosition(mgPos_m);
    }
}

// --- creation and set-up ------------------------------------------------------------------------------

void PlayerTankUnit::Awake() {
    GameTools* tools = GameTools::Init();
    player_MGUnit_R = GameTools::FindObject<MGUnit>(transform(), "MG_r");
    player_MGUnit_L = GameTools::FindObject<MGUnit>(transform(), "MG_l");
    for (MGUnit* g : {player_MGUnit_R, player_MGUnit_L})
        if (g) g->SetBullte(tools->player_mGbullet);

    updownPos = GameTools::FindObject<engine::Transform>(gunHead, "mesh/upandDown");
    launchPos = GameTools::FindObject<engine::Transform>(updownPos, "TankFree_Canon/launchPos");
    aimCursor = GameTools::FindObject<engine::Transform>(launchPos, "aim");

    ShowRepairSlider(false);

    if (tools->cannonCursor) {
        img_cannonCursor = tools->cannonCursor->gameObject()->GetComponent<engine::FadeGroup>();
        anim_cannonHitHint = tools->cannonCursor->gameObject()->GetComponentInChildren<engine::Animation>(true);
    }
    if (tools->mgCursor) {
        img_mgCursor = tools->mgCursor->gameObject()->GetComponent<engine::FadeGroup>();
        mg_cdfill = GameTools::FindObject<engine::Image>(tools->mgCursor->transform(), "Fill Area/Fill");
        anim_mgHitHint = tools->mgCursor->gameObject()->GetComponentInChildren<engine::Animation>(true);
    }

    self_col = gameObject()->GetComponent<engine::Collider>();
    desFx = GameTools::LoadTemplate(Const::path_player_desFx);

    tanke_mash = GameTools::FindObject<engine::Transform>(transform(), "TankFree_Green");
    hud = GameTools::FindObject(transform(), "PlayerHUD");

    // The icons switched on now, in hierarchy order, without the holder's own image.
    lifes.clear();
    if (tools->img_playerLifeHolder) {
        for (engine::Image* img : tools->img_playerLifeHolder->gameObject()->GetComponentsInChildren<engine::Image>(true))
            if (img != tools->img_playerLifeHolder && img->gameObject()->activeSelf()) lifes.push_back(img);
    }

    tankSkills.clear();
}

void PlayerTankUnit::Start() {
    Unit::Start();
    // The aim stick's drag, release and tap events and the repair button's press are connected by
    // the controls: Aimming, FireCannon, MGFire and Repairing are the handlers.
    nowSpeed = move_speed;
    rep_speed = move_speed * 0.3f;
    for (MGUnit* g : {player_MGUnit_R, player_MGUnit_L})
        if (g) g->onHit.Add(this, &PlayerTankUnit::OnMGHit);
    // The tank's contact event holds its own reaction alone.
    OnHitOthersEvent.Clear();
    OnHitOthersEvent.Add(this, &PlayerTankUnit::OnHitOthers);
    anim_fire = gameObject()->GetComponent<engine::Animation>();
    timer = gunload_time;
}

// --- lifecycle and lives -----------------------------------------------------------------------------

void PlayerTankUnit::OnTankReady() {
    now_hp = max_hp;
    gameObject()->SetActive(true);
    if (hud) hud->SetActive(false);
    if (tanke_mash) tanke_mash->SetLocalPosition(kModelHome);
    playerExtraLife = 1;
}

void PlayerTankUnit::OnTankGO() {
    engine::Log::Info("待加技能数: " + std::to_string(tankSkills.size()));
    if (hud) hud->SetActive(true);
    if (self_col) self_col->SetEnabled(true);
    nowSpeed = move_speed;
    isPlayerAct = true;
    // The aim stick is switched on by the controls (its Actjoystick) when the game starts.
    nowRep = 0.0f;
    isloaded = true;
    SetCursorsAlpha(0.0f);
    ShowRepairSlider(false);
    timer = gunload_time;
    rushingScroe = StartTask(RushingScroe());
    TankParamCfg(PlayerTankParam::Init());
    SkillCfg();
    now_hp = Tutorial_state::tutorLv > kTutorialFullHpLevel ? max_hp : kTutorialStartHp;
    InitTankCount(playerLife);
}

void PlayerTankUnit::InitTankCount(int count) {
    for (engine::Image* icon : lifes) Show(icon, false);
    // More lives than icons: every icon is shown and the lives beyond them are not drawn.
    for (int i = 0; i < count && i < static_cast<int>(lifes.size()); ++i) {
        engine::Image* icon = lifes[i];
        Show(icon, true);
        icon->transform()->SetLocalScale(Vector3::one() * 2.0f);
        icon->SetColor(engine::Color{1, 1, 1, 0});
        engine::Tweens::Scale(icon->transform(), 1.0f, 0.2f);
        engine::Tweens::ColorTo(icon, engine::Color::white(), 0.4f);
    }
}

void PlayerTankUnit::DeTank(int i, std::function<void()> onUIOver) {
    engine::Log::Info("去掉生命图标 " + std::to_string(i));
    GameTools* tools = GameTools::Init();
    engine::Transform* holder = TransformOf(tools->img_playerLifeHolder);
    // A life beyond the icons has no icon to take away: the row stays full.
    if (!holder || i < 0 || i >= static_cast<int>(lifes.size())) {
        if (onUIOver) onUIOver();
        return;
    }
    const float y = holder->position().y;
    engine::Handle<engine::Transform> h(holder);
    engine::Handle<engine::Image> icon(lifes[i]);
    engine::Tweens::MoveY(holder, y - kLifeHolderDrop, 0.5f);
    engine::Tweens::Scale(holder, 2.0f, 0.6f).OnComplete([h, icon, y, onUIOver] {
        engine::Image* img = icon.get();
        if (!img) return;
        engine::Tweens::Scale(img->transform(), 2.0f, 0.2f);
        engine::Tweens::FadeTo(img, 0.0f, 0.4f).OnComplete([h, icon, y, onUIOver] {
            if (engine::Image* gone = icon.get()) gone->gameObject()->SetActive(false);
            engine::Transform* t = h.get();
            if (!t) return;
            engine::Tweens::MoveY(t, y, 0.5f);
            engine::Tweens::Scale(t, 1.0f, 0.6f).OnComplete([onUIOver] {
                if (onUIOver) onUIOver();
            });
        });
    });
}

void PlayerTankUnit::NextLife() {
    if (!tanke_mash) return;
    engine::Handle<PlayerTankUnit> self(this);
    engine::Tweens::LocalMoveZ(tanke_mash, 0.0f, 2.0f).SetEase(engine::Ease::OutCirc).OnComplete([self] {
        PlayerTankUnit* tank = self.get();
        if (!tank) return;
        if (tank->hud) tank->hud->SetActive(true);
        tank->nowSpeed = tank->move_speed;
        isPlayerAct = true;
        tank->SetMusicVolume(0.5f);
        tank->now_hp = tank->max_hp;
        if (tank->self_col) tank->self_col->SetEnabled(true);
    });
}

void PlayerTankUnit::OnTankOver() {
    StopAllTasks();
    tankSkills.clear();
    SetCursorsAlpha(0.0f);
    HoldGuns();
    isPlayerAct = false;
    ResetCursor();
    NowSkill_state::ResetSkills();
}

void PlayerTankUnit::ResetCursor() {
    for (engine::Animation* a : {anim_cannonHitHint, anim_mgHitHint})
        if (a)
            if (auto* fade = a->gameObject()->GetComponent<engine::FadeGroup>()) fade->SetAlpha(0.0f);
}

void PlayerTankUnit::OnUpgradeStation() {
    engine::Log::Info("开始加技能");
    if (hud) hud->SetActive(false);
    nowSpeed = 0.0f;
    isPlayerAct = false;
    HoldGuns();
    GameTools* tools = GameTools::Init();
    // The aim stick's reset (its ResetSTK) belongs with the controls.
    if (tools->touchUtil) tools->touchUtil->ResetSTK();
    if (tools->camFlower) tools->camFlower->SelectSkillCamPos();
    if (tools->playerCtrl) tools->playerCtrl->SetActive(false);
    if (tools->selectSkills) tools->selectSkills->SetSkills();
}

void PlayerTankUnit::OnUpgradeFinish() {
    SkillCfg();
    InitTankCount(playerLife);
    isPlayerAct = true;
    nowSpeed = move_speed;
    now_hp = max_hp;  // every station repairs the tank fully
    if (hud) hud->SetActive(true);
    GameTools* tools = GameTools::Init();
    if (tools->playerCtrl) tools->playerCtrl->SetActive(true);
}

// --- driving and display ----------------------------------------------------------------------------------

void PlayerTankUnit::FixedUpdate() {
    if (GameController::isGaming) Rush(nowSpeed);
    Vector3 p = transform()->position();
    const float x = engine::Mathf::Clamp(p.x, -GameController::pos_limt, GameController::pos_limt);
    if (x != p.x) transform()->SetPosition({x, p.y, p.z});
}

void PlayerTankUnit::Rush(float speed) {
    transform()->Translate(transform()->forward() * (speed * gameObject()->scene()->time().deltaTime()), true);
    // A fixed turn per physics step, not scaled by time.
    for (engine::Transform* w : weels)
        if (w) w->Rotate(Vector3::right(), speed);
}

void PlayerTankUnit::Trun(float y_angle) {
    Vector3 e = transform()->eulerAngles();
    transform()->SetEulerAngles({e.x, max_angle * y_angle, e.z});
}

engine::Task PlayerTankUnit::RushingScroe() {
    while (true) {
        co_await engine::WaitSeconds{kRushScoreInterval};
        if (isPlayerAct) GameController::AddScroe(Const::playerAddScroe);
    }
}

void PlayerTankUnit::Update() {
    if (nowSpeed != 0.0f) Trun(TouchUtil::turnValue);
    AimGuns();
    RefreshCursors();
    RefreshDisplay();
    timer += gameObject()->scene()->time().deltaTime();
    now_hp = engine::Mathf::Clamp(now_hp, 0.0f, max_hp);
}

void PlayerTankUnit::AimGuns() {
    const Vector3 pos = transform()->position();
    engine::Quaternion look = engine::Quaternion::identity();
    engine::Physics::OverlapBox(pos + Vector3::forward() * kAheadBoxDistance, kAheadBoxHalfSize,
                                engine::Quaternion::identity(), engine::LayerMask::GetMask({Const::enemyTag}), ahead_);
    if (!ahead_.empty()) look = engine::Quaternion::LookRotation(ahead_.back()->transform()->position() - pos);
    const engine::Quaternion gunRot =
        isAutoAim ? engine::Quaternion::Euler(0.0f, look.eulerAngles().y, 0.0f) : engine::Quaternion::identity();
    for (MGUnit* g : {player_MGUnit_R, player_MGUnit_L})
        if (g) g->transform()->SetRotation(gunRot);
}

void PlayerTankUnit::RefreshCursors() {
    GameTools* tools = GameTools::Init();
    auto place = [](engine::Component* cursor, Vector3 world) {
        if (!cursor) return;
        Vector3 screen = MainCamera::WorldToScreenPoint(world);
        engine::Transform* t = cursor->transform();
        t->SetPosition({screen.x, screen.y, t->position().z});
    };
    engine::Collider* aimed = aimingEnemy.get();
    if (aimed) place(tools->cannonCursor, aimed->transform()->position());
    else if (aimCursor) place(tools->cannonCursor, aimCursor->position());
    place(tools->mgCursor, transform()->position() + Vector3::forward() * kMgCursorAhead);
}

void PlayerTankUnit::RefreshDisplay() {
    GameTools* tools = GameTools::Init();
    if (hp_bar) hp_bar->SetFillAmount(engine::Mathf::Lerp(hp_bar->fillAmount(), now_hp / max_hp * kHpBarFullFill, kHpBarBlend));
    if (tools->cannonCursor) tools->cannonCursor->SetValue(timer / gunload_time);
    if (tools->mgCursor && player_MGUnit_R) {
        tools->mgCursor->SetValue(player_MGUnit_R->now_oh / player_MGUnit_R->overheat_time);
        if (img_mgCursor) img_mgCursor->SetAlpha(player_MGUnit_R->now_oh > 0.0f ? 1.0f : 0.0f);
    }
    if (tools->sld_repairing) tools->sld_repairing->SetValue(nowRep / repTime);
    if (tools->txt_repair) tools->txt_repair->SetText(engine::NumberFormat::ToString(repTime - nowRep));
    if (tools->btn_repair) {
        // The repair button's selectable (the button's own or the one beside it) gates its presses.
        if (auto* sel = tools->btn_repair->gameObject()->GetComponent<engine::Selectable>())
            sel->SetInteractable(isPlayerAct && now_hp < max_hp);
    }
    if (mg_cdfill) {
        const float v = tools->mgCursor ? tools->mgCursor->value() : 0.0f;
        mg_cdfill->SetColor(engine::Color{1.0f, 1.0f - v, 1.0f - v, 1.0f});
    }
    if (txt_hp) txt_hp->SetText(engine::NumberFormat::Format(now_hp, "#0.0"));
}

// --- helpers -----------------------------------------------------------------------------------------

void PlayerTankUnit::HoldGuns() {
    for (MGUnit* g : {player_MGUnit_R, player_MGUnit_L})
        if (g) g->Hold();
}

void PlayerTankUnit::SetCursorsAlpha(float alpha) {
    for (engine::FadeGroup* f : {img_cannonCursor, img_mgCursor})
        if (f) f->SetAlpha(alpha);
}

void PlayerTankUnit::ShowRepairSlider(bool show) { Show(GameTools::Init()->sld_repairing, show); }

void PlayerTankUnit::SetMusicVolume(float volume) {
    if (engine::AudioSource* bgm = GameTools::Init()->bgm) bgm->SetVolume(volume);
}

void PlayerTankUnit::Reflect(engine::FieldVisitor& v) {
    PlayerUnit::Reflect(v);
    v.Ref("gunHead", gunHead);
    v.RefList("weels", weels);
    v.Ref("hp_bar", hp_bar);
    v.Ref("txt_hp", txt_hp);
    v.Field("gunload_time", gunload_time);
    v.Field("cannonDmg", cannonDmg);
    v.Resource("cannonMat", cannonMat, "Material");
    v.Resource("bulletMat_n", bulletMat_n, "Material");
    v.Resource("bulletMat_s", bulletMat_s, "Material");
    v.Field("isDoubleMg", isDoubleMg);
    v.Field("isAutoAim", isAutoAim);
    v.Field("atkRepare", atkRepare);
    v.Field("repTime", repTime);
    v.Field("repHP", repHP);
    v.Field("move_speed", move_speed);
    v.Field("rep_speed", rep_speed);
    v.Field("max_angle", max_angle);
    v.Field("mgPos_m", mgPos_m);
    v.Field("mgPos_r", mgPos_r);
    v.Field("mgPos_l", mgPos_l);
    v.Field("nowSpeed", nowSpeed);
    v.Field("timer", timer);
    v.Field("isloaded", isloaded);
    v.Field("nowRep", nowRep);
    v.Field("repairIng", repairIng);
}

// =====================================================================================================
// Main gun, machine-gun fire, damage and repair.
// These are the seams for the next pieces of the tank: each handler below does only what the rest
// of the tank already relies on, and is to be completed in place.
// =====================================================================================================

// --- main gun -------------------------------------------------------------------------------------------

void PlayerTankUnit::Aimming(Vector3 aim_dir) {
    (void)aim_dir;  // to do: turret and cradle towards the point, the aim ray into aimingEnemy
}

void PlayerTankUnit::FireCannon(Vector3 dir) {
    (void)dir;  // to do: the shot when loaded and under control, the reload, the recoil
    aimingEnemy.Reset();
}

engine::Task PlayerTankUnit::CannonLoad() {
    isloaded = false;
    timer = 0.0f;
    co_await engine::WaitSeconds{gunload_time};
    isloaded = true;
}

void PlayerTankUnit::OnCannonHit(float dmg, float other_hp, std::string killName) {
    (void)other_hp;
    (void)killName;  // to do: the hit flash and the kill hint
    now_hp += atkRepare * 6.0f;
    GameController::AddScroe(static_cast<int>(std::trunc(dmg)));
}

// --- machine-gun fire -----------------------------------------------------------------------------------

void PlayerTankUnit::MGFire() {
    // to do: a tap ends a repair (OnRepairDis) and moves the tutorial on
    if (isPlayerAct) StartTask(MGFire(isDoubleMg));
}

engine::Task PlayerTankUnit::MGFire(bool isDouble) {
    if (player_MGUnit_R) player_MGUnit_R->FireSwitch(-mg_recoil, mg_recoil);
    if (!isDouble) {
        co_await engine::NextFrame{};
        co_return;
    }
    co_await engine::WaitSeconds{player_MGUnit_R ? player_MGUnit_R->shoot_intrv * 0.5f : 0.0f};
    if (player_MGUnit_L) player_MGUnit_L->FireSwitch(-mg_recoil, mg_recoil);
}

void PlayerTankUnit::OnMGHit(float dmg, float other_hp, std::string killName) {
    (void)other_hp;
    (void)killName;  // to do: the kill hint
    now_hp += atkRepare;
    GameController::AddScroe(static_cast<int>(std::trunc(dmg)));
    if (anim_mgHitHint) {
        anim_mgHitHint->Stop();
        anim_mgHitHint->Play();
    }
}

// --- damage and repair ------------------------------------------------------------------------------------

void PlayerTankUnit::OnHitOthers(float other_dmg, float other_hp, Unit* u) {
    (void)other_hp;
    (void)u;  // to do: the hit sound and effect, the end of a repair, destruction and lives
    now_hp -= other_dmg;
}

void PlayerTankUnit::Repairing() {
    // to do: the repair taps
}

void PlayerTankUnit::OnRepairDis() {
    // to do: the end of a repair
}

}  // namespace ironlane
