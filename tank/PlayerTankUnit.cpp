/*
 * Runs the player's tank through a whole game: set-up, driving, aiming, firing, damage, repair,
 * upgrades and lost lives. Awake finds the parts and Start wires the input events; OnTankReady
 * puts the tank in place and OnTankGO hands over control. Base values are written first and the
 * chosen skills are applied on top, so TankParamCfg has to run before SkillCfg. Input handlers
 * change state such as now_hp, nowSpeed and timer, and Update turns that state into gun
 * directions, cursors and bars. A fatal contact goes through OnHitOthers to Destroyed, which picks
 * the next life, the extra-life offer or the end of the game. isPlayerAct marks the times when the
 * player is in control.
 */
#include "tank/PlayerTankUnit.h"

#include <cmath>

#include "camera/CamFlower.h"
#include "controls/ButtonPlus.h"
#include "controls/JoyStickUtil.h"
#include "controls/TouchUtil.h"
#include "engine/anim/Animation.h"
#include "engine/app/GameOptions.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/NumberFormat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/NamedLayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pools.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "tank/MGUnit.h"
#include "ui/AD_ExtraLife_state.h"
#include "ui/NowSkill_state.h"
#include "ui/PlayerKillHint.h"
#include "ui/SkillSelect_state.h"
#include "ui/Tutorial_state.h"
#include "units/ProjectileUnit.h"

namespace ironlane {

using engine::Vector3;

// These values belong to the class and outlive any one tank. ResetClassState repeats the same
// numbers, so a change here needs the same change there. TankParamCfg replaces several of them
// when a game starts: lives go from 3 to 2, for example.
float PlayerTankUnit::aimBlt_time = 1.5f;
float PlayerTankUnit::mg_recoil = 0.02f;
float PlayerTankUnit::auto_sen = 1.2f;
int PlayerTankUnit::playerLife = 3;
int PlayerTankUnit::playerExtraLife = 1;
bool PlayerTankUnit::isPlayerAct = false;
std::vector<Skill> PlayerTankUnit::tankSkills;
std::string PlayerTankUnit::lastKilledBy;

namespace {
// Where the model stands when ready and where a loss leaves it.
constexpr Vector3 kModelHome{0.0f, 0.3f, 0.0f};
// Twenty units behind the home position along the tank's own z axis; NextLife drives the model
// forward from here.
constexpr Vector3 kModelLost{0.0f, 0.3f, -20.0f};
// Music volume in normal play, and while repairing or after a loss.
constexpr float kMusicNormal = 0.5f;
constexpr float kMusicQuiet = 0.1f;
// The tutorial's repair level: a repair press closes it.
constexpr int kTutorialRepairLevel = 4;
// The display floats over the tank for the chase view; the aim view's camera sits about 7 units
// from it, where it would fill the middle of the picture, so nearer than this it is not drawn.
constexpr float kHudHideDistance = 12.0f;
// While the tutorial has not passed this level the tank starts damaged.
constexpr int kTutorialFullHpLevel = 4;
constexpr float kTutorialStartHp = 80.0f;
// The life holder's dive while an icon goes, in canvas units.
constexpr float kLifeHolderDrop = 400.0f;
// What a developer soak run (--dev-immortal) leaves the tank after a hit that would destroy it.
constexpr float kImmortalHp = 1.0f;

engine::Transform* TransformOf(engine::Component* c) {
    return c ? c->transform() : nullptr;
}

// Accepts null, so callers can pass parts the scene may lack.
template <class T>
void Show(T* c, bool show) {
    if (c) c->gameObject()->SetActive(show);
}
// Resolved once: the tank aims every frame.
engine::LayerMask EnemyMask() {
    static const engine::NamedLayerMask mask(Const::enemyTag);
    return mask.mask();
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
    lastKilledBy.clear();
}

// --- parameters and skills ------------------------------------------------------------------------

void PlayerTankUnit::TankParamCfg(const PlayerTankParam& tankParam) {
    // Every value is assigned outright, never scaled, so the upgrades of the previous game are
    // wiped here. Run after SkillCfg instead, it would wipe the skills just chosen.
    max_hp = tankParam.maxHp;
    gunload_time = tankParam.cannonCD;
    aimBlt_time = tankParam.cannonAimBlt;
    cannonDmg = tankParam.cannonDmg;
    if (player_MGUnit_R) player_MGUnit_R->overheat_time = tankParam.mgLong;
    if (player_MGUnit_L) player_MGUnit_L->overheat_time = tankParam.mgLong;
    mg_recoil = tankParam.mgRecoil;
    isAutoAim = false;
    isDoubleMg = tankParam.doubleMg;
    // The single-gun layout is the starting point: the left gun hidden, the right one in the
    // middle. ArrangeGuns changes it if the double gun is chosen.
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

// Works on the current values, so most skills stack: MaxHPUp taken twice takes 100 hit points to
// 150 and then 225. RepareTimeLow and ATKToRepare set fixed values, and taking them again changes
// nothing. Callers refresh now_hp and the life icons afterwards, because max_hp and playerLife may
// have changed.
void PlayerTankUnit::SkillCfg() {
    for (Skill s : tankSkills) {
        switch (s) {
            case Skill::MaxHPUp:
                max_hp *= 1.5f;
                break;
            case Skill::CannonCDLow:
                // Reload falls from 2 seconds to 1, and a second pick takes it to 0.5.
                gunload_time *= 0.5f;
                break;
            case Skill::CannonAimBltUp:
                aimBlt_time *= 4.0f;
                break;
            case Skill::CannonDmgUp:
                // Damage goes from 80 to 120, and the shell's trail changes with it.
                cannonDmg *= 1.5f;
                cannonMat = bulletMat_s;
                break;
            case Skill::MgCDLow:
                for (MGUnit* g : {player_MGUnit_R, player_MGUnit_L})
                    if (g) g->overheat_time *= 2.0f;
                break;
            case Skill::MgRecoilLow:
                // Without spread each bullet flies exactly along the muzzle, and AimGuns starts
                // turning the guns towards an enemy ahead.
                mg_recoil = 0.0f;
                isAutoAim = true;
                break;
            case Skill::DoubleMg:
                isDoubleMg = true;
                break;
            case Skill::MgDmgUp:
                for (MGUnit* g : {player_MGUnit_R, player_MGUnit_L}) {
                    if (!g) continue;
                    g->shoot_dmg *= 2.0f;
                    g->bulletMat = bulletMat_s;
                }
                break;
            case Skill::OneMoreLife:
                playerLife += 1;
                break;
            case Skill::RepareTimeLow:
                // Four presses of the repair button complete a repair instead of seven.
                repTime = 4.0f;
                break;
            case Skill::ATKToRepare:
                atkRepare = 1.5f;
                break;
        }
    }
    ArrangeGuns();
    // Emptying the list makes each pick count once. Left in place, the picks would be multiplied
    // in again at the next upgrade station.
    tankSkills.clear();
}

// Needs isDoubleMg to be final, so it runs after the skill loop. It covers both layouts, which
// lets it be called repeatedly.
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

    // Each lookup starts from the part found before it: the elevating mount below the turret, the
    // muzzle below the mount, the aim mark below the muzzle. Renaming one of these children breaks
    // the rest of the chain.
    updownPos = GameTools::FindObject<engine::Transform>(gunHead, "mesh/upandDown");
    launchPos = GameTools::FindObject<engine::Transform>(updownPos, "TankFree_Canon/launchPos");
    aimCursor = GameTools::FindObject<engine::Transform>(launchPos, "aim");

    ShowRepairSlider(false);

    if (tools->cannonCursor) {
        // The fade group sits on the cursor itself, while the hit flash is searched for among its
        // children, switched-off ones included.
        img_cannonCursor = tools->cannonCursor->gameObject()->GetComponent<engine::FadeGroup>();
        anim_cannonHitHint =
            tools->cannonCursor->gameObject()->GetComponentInChildren<engine::Animation>(true);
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
    hudCanvas = hud ? hud->GetComponent<engine::Canvas>() : nullptr;

    // The icons switched on now, in hierarchy order, without the holder's own image.
    lifes.clear();
    // The order matters: InitTankCount lights the icons from the front and DeTank takes one away
    // by its index. Icons switched off at this moment never enter the row.
    if (tools->img_playerLifeHolder) {
        for (engine::Image* img :
             tools->img_playerLifeHolder->gameObject()->GetComponentsInChildren<engine::Image>(true))
            if (img != tools->img_playerLifeHolder && img->gameObject()->activeSelf()) lifes.push_back(img);
    }

    // The list is shared by the class, so picks left by an earlier tank are dropped here.
    tankSkills.clear();
}

void PlayerTankUnit::Start() {
    Unit::Start();
    WireControls();
    nowSpeed = move_speed;
    // Repairing slows the tank to 30 percent of its normal speed. This replaces whatever value was
    // set for rep_speed before.
    rep_speed = move_speed * 0.3f;
    MGUnit* guns[2] = {player_MGUnit_R, player_MGUnit_L};
    for (int i = 0; i < 2; ++i) {
        // The connections are kept per gun, right first, and both guns report to the same handler.
        if (guns[i]) mgHit_[i] = guns[i]->onHit.Connect(this, &PlayerTankUnit::OnMGHit);
    }
    // The tank's contact event holds its own reaction alone.
    OnHitOthersEvent.Clear();
    OnHitOthersEvent.Add(this, &PlayerTankUnit::OnHitOthers);
    anim_fire = gameObject()->GetComponent<engine::Animation>();
    // A timer equal to the reload time shows the cannon cursor as full, which matches a loaded
    // gun.
    timer = gunload_time;
}

void PlayerTankUnit::WireControls() {
    GameTools* tools = GameTools::Init();
    // The events are multicast: each subscription is held in a connection, so a second wiring
    // replaces the first instead of firing the guns twice.
    if (JoyStickUtil* stick = tools->joyStickUtil) {
        // Dragging the stick aims and letting it go fires, so a shot normally follows at least one
        // Aimming call.
        stickUp_ = stick->OnStickUpEvent.Connect(this, &PlayerTankUnit::FireCannon);
        stickDrag_ = stick->OnStickDragEvent.Connect(this, &PlayerTankUnit::Aimming);
    }
    // MGFire has two overloads; the typed pointer selects the one without arguments. The tap event
    // belongs to the class, so it is connected even when the scene has no stick.
    void (PlayerTankUnit::*tap)() = &PlayerTankUnit::MGFire;
    stickTap_ = JoyStickUtil::OnStickTap.Connect(this, tap);
    if (ButtonPlus* repair = tools->btn_repair) {
        repairDown_ = repair->onPointerDown.Connect(this, &PlayerTankUnit::Repairing);
    }
}

// --- lifecycle and lives -----------------------------------------------------------------------------

void PlayerTankUnit::OnTankReady() {
    // Only places the tank and fills it up; control, score and skills wait for OnTankGO.
    now_hp = max_hp;
    gameObject()->SetActive(true);
    if (hud) hud->SetActive(false);
    if (tanke_mash) tanke_mash->SetLocalPosition(kModelHome);
    // Refills the single extra-life offer of a game, which Destroyed uses up.
    playerExtraLife = 1;
}

void PlayerTankUnit::OnTankGO() {
    // Logged before SkillCfg, which empties the list.
    engine::Log::Info("待加技能数: " + std::to_string(tankSkills.size()));
    if (hud) hud->SetActive(true);
    if (self_col) self_col->SetEnabled(true);
    nowSpeed = move_speed;
    isPlayerAct = true;
    // OnTankOver may have cut off a reload halfway, leaving the gun unloaded and the stick off.
    // The stick is switched on here and isloaded set below, or the new game could start without a
    // working cannon.
    if (JoyStickUtil* stick = GameTools::Init()->joyStickUtil) stick->SetActjoystick(true);
    nowRep = 0.0f;
    isloaded = true;
    SetCursorsAlpha(0.0f);
    ShowRepairSlider(false);
    timer = gunload_time;
    // The loop has no end of its own; StopAllTasks in OnTankOver ends it. Starting a second one
    // while the first runs would double the driving score.
    rushingScroe = StartTask(RushingScroe());
    TankParamCfg(PlayerTankParam::Init());
    SkillCfg();
    // Has to follow SkillCfg, which may raise max_hp. Up to tutorial level 4 the tank starts with
    // 80 hit points, below the base 100, so the repair button can be pressed.
    now_hp = Tutorial_state::tutorLv > kTutorialFullHpLevel ? max_hp : kTutorialStartHp;
    // Comes after the skills as well: OneMoreLife turns the base 2 lives into 3 icons.
    InitTankCount(playerLife);
}

// Hides the whole row first, so a lower count leaves no old icon behind. The shown icons shrink
// from double size while they fade in; their scale and colour are reset here because DeTank leaves
// a lost icon enlarged and transparent.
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

// The index is the number of lives left after the loss: going from 3 lives to 2 removes lifes[2],
// the third icon. The holder dives and grows for 0.6 seconds, the icon fades for 0.4, and the
// holder returns in 0.6, so onUIOver comes after about 1.6 seconds.
void PlayerTankUnit::DeTank(int i, const std::function<void()>& onUIOver) {
    engine::Log::Info("去掉生命图标 " + std::to_string(i));
    GameTools* tools = GameTools::Init();
    engine::Transform* holder = TransformOf(tools->img_playerLifeHolder);
    // A life beyond the icons has no icon to take away: the row stays full.
    if (!holder || i < 0 || i >= static_cast<int>(lifes.size())) {
        // Without an icon to animate the callback still runs, at once, because the next life
        // depends on it.
        if (onUIOver) onUIOver();
        return;
    }
    const float y = holder->position().y;
    // Doubles as the sign that the row is in motion. StopLossAnimation uses it to put the holder
    // back if the animation is cut short.
    lifeHolderY_ = y;
    // The tweens finish long after this call returns, so the callbacks hold handles and test them
    // before use.
    engine::Handle<PlayerTankUnit> self(this);
    engine::Handle<engine::Transform> h(holder);
    engine::Handle<engine::Image> icon(lifes[i]);
    engine::Tweens::MoveY(holder, y - kLifeHolderDrop, 0.5f);
    engine::Tweens::Scale(holder, 2.0f, 0.6f).OnComplete([self, h, icon, y, onUIOver] {
        engine::Image* img = icon.get();
        if (!img) return;
        engine::Tweens::Scale(img->transform(), 2.0f, 0.2f);
        engine::Tweens::FadeTo(img, 0.0f, 0.4f).OnComplete([self, h, icon, y, onUIOver] {
            if (engine::Image* gone = icon.get()) gone->gameObject()->SetActive(false);
            engine::Transform* t = h.get();
            if (!t) return;
            engine::Tweens::MoveY(t, y, 0.5f);
            engine::Tweens::Scale(t, 1.0f, 0.6f).OnComplete([self, onUIOver] {
                // Cleared only when the holder is home again, and before onUIOver runs.
                if (PlayerTankUnit* tank = self.get()) tank->lifeHolderY_.reset();
                if (onUIOver) onUIOver();
            });
        });
    });
}

void PlayerTankUnit::StopLossAnimation() {
    // The replacement's drive-in and the removal of a life icon belong to the game that is over:
    // left running, they would hand control back on the title or take an icon from the next game.
    if (tanke_mash) engine::Tweens::KillTweensOf(tanke_mash->gameObject());
    // An empty value means the holder is at rest, so there is nothing to put back.
    if (!lifeHolderY_) return;
    if (engine::Image* holder = GameTools::Init()->img_playerLifeHolder) {
        // The tweens are stopped before the position is set; a running one would move the holder
        // away again. Killing them also keeps onUIOver from starting another life.
        engine::Tweens::KillTweensOf(holder->gameObject());
        engine::Transform* t = holder->transform();
        const Vector3 p = t->position();
        t->SetPosition({p.x, *lifeHolderY_, p.z});
        t->SetLocalScale(Vector3::one());
    }
    for (engine::Image* icon : lifes)
        if (icon) engine::Tweens::KillTweensOf(icon->gameObject());
    lifeHolderY_.reset();
}

// Only the model moves, from 20 units behind to its home in 2 seconds, while the tank itself
// stands still without control or collider. Upgrades survive a lost life, because neither
// TankParamCfg nor SkillCfg runs here.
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
        // Hit points are filled before the collider comes back, so the first contact meets a full
        // tank.
        tank->now_hp = tank->max_hp;
        if (tank->self_col) tank->self_col->SetEnabled(true);
    });
}

// Ends the score loop, a reload and a delayed second gun together. The guns' bursts are tasks of
// the guns themselves and need HoldGuns.
void PlayerTankUnit::OnTankOver() {
    StopAllTasks();
    StopLossAnimation();
    tankSkills.clear();
    SetCursorsAlpha(0.0f);
    HoldGuns();
    isPlayerAct = false;
    ResetCursor();
    NowSkill_state::ResetSkills();
}

// Hides the two hit flashes, which have fade groups separate from those of the cursors.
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
    // Clearing isPlayerAct blocks new input but does not end a burst already running, so the guns
    // are held as well.
    HoldGuns();
    GameTools* tools = GameTools::Init();
    // Both sticks are released before their controls are switched off, so no drag or turn is left
    // over for the drive after the station.
    if (tools->joyStickUtil) tools->joyStickUtil->ResetSTK();
    if (tools->touchUtil) tools->touchUtil->ResetSTK();
    if (tools->camFlower) tools->camFlower->SelectSkillCamPos();
    if (tools->playerCtrl) tools->playerCtrl->SetActive(false);
    if (tools->selectSkills) tools->selectSkills->SetSkills();
}

void PlayerTankUnit::OnUpgradeFinish() {
    // Applied to the values as they stand, without TankParamCfg, so upgrades from earlier stations
    // remain. It comes first because the icon count and the full hit points below depend on it.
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
    // Movement needs a running game, but the sideways limit holds at all times. A tank pushed past
    // pos_limt is set back to the edge with its height and progress unchanged.
    if (GameController::isGaming) Rush(nowSpeed);
    Vector3 p = transform()->position();
    const float x = engine::Mathf::Clamp(p.x, -GameController::pos_limt, GameController::pos_limt);
    if (x != p.x) transform()->SetPosition({x, p.y, p.z});
}

void PlayerTankUnit::Rush(float speed) {
    transform()->Translate(transform()->forward() * (speed * gameObject()->scene()->time().deltaTime()),
                           true);
    // A fixed turn per physics step, not scaled by time.
    for (engine::Transform* w : weels)
        if (w) w->Rotate(Vector3::right(), speed);
}

// Sets the heading outright instead of adding to it: an input of 0.5 gives half of max_angle, and
// 0 brings the tank back to straight ahead.
void PlayerTankUnit::Trun(float y_angle) {
    Vector3 e = transform()->eulerAngles();
    transform()->SetEulerAngles({e.x, max_angle * y_angle, e.z});
}

engine::Task PlayerTankUnit::RushingScroe() {
    while (true) {
        // The wait comes first, so no points are given at the start. While the player has no
        // control the loop keeps ticking without scoring.
        co_await engine::WaitSeconds{kRushScoreInterval};
        if (isPlayerAct) GameController::AddScroe(Const::playerAddScroe);
    }
}

void PlayerTankUnit::Update() {
    // A standing tank keeps its heading, so steering input has no effect at a station or after a
    // loss.
    if (nowSpeed != 0.0f)
        if (TouchUtil* pad = GameTools::Init()->touchUtil) Trun(pad->GetTurnDir());
    AimGuns();
    RefreshCursors();
    RefreshDisplay();
    timer += gameObject()->scene()->time().deltaTime();
    // Hits, repairs and skill gains change now_hp without limits, and this one step brings it back
    // into range: 95 plus 9 from a shell hit ends at 100 with the base max_hp.
    now_hp = engine::Mathf::Clamp(now_hp, 0.0f, max_hp);
}

// The search box lies ahead along world forward, not along the hull. If it holds several enemies,
// the last in the list is used, which need not be the nearest.
void PlayerTankUnit::AimGuns() {
    const Vector3 pos = transform()->position();
    engine::Quaternion look = engine::Quaternion::identity();
    engine::Physics::OverlapBox(pos + Vector3::forward() * kAheadBoxDistance, kAheadBoxHalfSize,
                                engine::Quaternion::identity(), EnemyMask(), ahead_);
    if (!ahead_.empty())
        look = engine::Quaternion::LookRotation(ahead_.back()->transform()->position() - pos);
    // Only the yaw is kept, so the guns turn sideways but do not tilt. The rotation is set in
    // world terms: without auto aim they point straight ahead even while the hull turns.
    const engine::Quaternion gunRot = isAutoAim ? engine::Quaternion::Euler(0.0f, look.eulerAngles().y, 0.0f)
                                                : engine::Quaternion::identity();
    for (MGUnit* g : {player_MGUnit_R, player_MGUnit_L})
        if (g) g->transform()->SetRotation(gunRot);
}

void PlayerTankUnit::RefreshCursors() {
    GameTools* tools = GameTools::Init();
    auto place = [](engine::Component* cursor, Vector3 world) {
        const engine::Camera* cam = engine::Camera::main();
        if (!cursor || !cam) return;
        Vector3 screen = cam->WorldToScreenPoint(world);
        engine::Transform* t = cursor->transform();
        // Keeps the cursor's own depth and takes only x and y from the projected point.
        t->SetPosition({screen.x, screen.y, t->position().z});
    };
    // The handle comes back empty once the enemy is gone, and the cursor returns to the aim mark
    // in front of the muzzle.
    engine::Collider* aimed = aimingEnemy.get();
    if (aimed)
        place(tools->cannonCursor, aimed->transform()->position());
    else if (aimCursor)
        place(tools->cannonCursor, aimCursor->position());
    place(tools->mgCursor, transform()->position() + Vector3::forward() * kMgCursorAhead);
}

void PlayerTankUnit::RefreshDisplay() {
    GameTools* tools = GameTools::Init();
    if (hp_bar)
        hp_bar->SetFillAmount(
            engine::Mathf::Lerp(hp_bar->fillAmount(), now_hp / max_hp * kHpBarFullFill, kHpBarBlend));
    // One second into a 2-second reload gives 0.5. The timer runs on after the reload, so the
    // ratio then exceeds 1.
    if (tools->cannonCursor) tools->cannonCursor->SetValue(timer / gunload_time);
    if (tools->mgCursor && player_MGUnit_R) {
        tools->mgCursor->SetValue(player_MGUnit_R->now_oh / player_MGUnit_R->overheat_time);
        // The machine-gun cursor appears with the first heat and disappears once the gun has
        // cooled to zero.
        if (img_mgCursor) img_mgCursor->SetAlpha(player_MGUnit_R->now_oh > 0.0f ? 1.0f : 0.0f);
    }
    if (tools->sld_repairing) tools->sld_repairing->SetValue(nowRep / repTime);
    // The text is rebuilt only when the number or the text object differs from last time. It shows
    // the presses left: 7 needed and 3 made gives 4.
    if (tools->txt_repair && (tools->txt_repair != repTextShown_ || repTime - nowRep != repLeftShown_)) {
        repLeftShown_ = repTime - nowRep;
        repTextShown_ = tools->txt_repair;
        tools->txt_repair->SetText(engine::NumberFormat::ToString(repLeftShown_));
    }
    // The repair button's own interactable setting is what gates its presses.
    if (tools->btn_repair) tools->btn_repair->SetInteractable(isPlayerAct && now_hp < max_hp);
    if (mg_cdfill) {
        const float v = tools->mgCursor ? tools->mgCursor->value() : 0.0f;
        // The fill goes from white when cold to red when hot: a value of 0.5 gives green and blue
        // of 0.5.
        mg_cdfill->SetColor(engine::Color{1.0f, 1.0f - v, 1.0f - v, 1.0f});
    }
    if (txt_hp && (txt_hp != hpTextShown_ || now_hp != hpShown_)) {
        hpShown_ = now_hp;
        hpTextShown_ = txt_hp;
        txt_hp->SetText(engine::NumberFormat::Format(now_hp, "#0.0"));
    }
    if (hudCanvas)
        if (const engine::Camera* cam = engine::Camera::main()) {
            // Compares squared distances, 144 for the 12-unit limit, which avoids a square root
            // each frame.
            const Vector3 d = cam->transform()->position() - hudCanvas->transform()->position();
            const bool show = d.sqrMagnitude() > kHudHideDistance * kHudHideDistance;
            if (hudCanvas->enabled() != show) hudCanvas->SetEnabled(show);
        }
}

// --- helpers -----------------------------------------------------------------------------------------

void PlayerTankUnit::HoldGuns() {
    // Hold rather than FireSwitch, because a toggle would start a gun that happens to be silent.
    for (MGUnit* g : {player_MGUnit_R, player_MGUnit_L})
        if (g) g->Hold();
}

void PlayerTankUnit::SetCursorsAlpha(float alpha) {
    for (engine::FadeGroup* f : {img_cannonCursor, img_mgCursor})
        if (f) f->SetAlpha(alpha);
}

void PlayerTankUnit::ShowRepairSlider(bool show) {
    Show(GameTools::Init()->sld_repairing, show);
}

void PlayerTankUnit::SetMusicVolume(float volume) {
    if (engine::AudioSource* bgm = GameTools::Init()->bgm) bgm->SetVolume(volume);
}

// Several of these values do not last into a game: Start overwrites nowSpeed, rep_speed and timer,
// and TankParamCfg overwrites gunload_time, cannonDmg, cannonMat, isDoubleMg, isAutoAim, atkRepare
// and repTime.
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
// The guns answer the aim stick and the taps, the repair answers its button (all wired in
// WireControls); every one of those inputs breaks off a repair in progress.
// =====================================================================================================

// --- main gun -------------------------------------------------------------------------------------------

void PlayerTankUnit::Aimming(Vector3 aim_dir) {
    if (!isPlayerAct) return;
    GameTools* tools = GameTools::Init();
    // The tank runs straight while the player aims, and an aim breaks off a repair.
    if (tools->touchUtil) tools->touchUtil->ResetSTK();
    OnRepairDis();
    if (!gunHead || !updownPos || !launchPos) return;

    // aim_dir is used as a point in the world, since positions are subtracted from it. The turret
    // takes the horizontal part for its turn, and the barrel drops the sideways part for its
    // elevation.
    Vector3 turretDir = aim_dir - gunHead->position();
    turretDir.y = 0.0f;
    Vector3 gunDir = aim_dir - updownPos->position();
    gunDir.x = 0.0f;
    if (img_cannonCursor) img_cannonCursor->SetAlpha(1.0f);
    // The turret takes the world direction as its local rotation: the tank drives straight ahead
    // while aiming, so the two agree.
    gunHead->SetLocalRotation(engine::Quaternion::LookRotation(turretDir));
    const Vector3 e = engine::Quaternion::LookRotation(gunDir).eulerAngles();
    // Every frame of an aim: the memory log keeps it, the log file does not.
    engine::Log::Debug(engine::NumberFormat::ToString(e.x));
    // Upwards reads as 270…360: the gun rises at most kMaxGunRise degrees and never dips below level.
    const float elevation = e.x > 180.0f ? engine::Mathf::Clamp(e.x, 360.0f - kMaxGunRise, 360.0f) : 0.0f;
    // An angle of 350 lifts the barrel by 10 degrees if kMaxGunRise allows it; an angle of 20
    // points downwards and becomes 0.
    updownPos->SetLocalRotation(engine::Quaternion::Euler(elevation, e.y, e.z));

    engine::RaycastHit hit{};
    // Cast after both rotations are set, so it follows the line the shell will take. A hit moves
    // the cannon cursor onto that enemy; a miss releases the previous one.
    if (engine::Physics::Raycast(launchPos->position(), launchPos->forward(), hit, kAimRayLength,
                                 EnemyMask()))
        aimingEnemy = hit.collider;
    else
        aimingEnemy.Reset();
}

void PlayerTankUnit::FireCannon(Vector3 dir) {
    (void)dir;  // the shell leaves along the muzzle, wherever the stick says
    // Letting go of the stick during a reload or without control fires nothing and only drops the
    // aimed enemy below.
    if (isloaded && isPlayerAct && launchPos) {
        GameTools* tools = GameTools::Init();
        if (anim_fire) anim_fire->Play();
        engine::Handle<PlayerTankUnit> self(this);
        // A shell can land after the tank object is gone, so the report reaches it through a
        // handle.
        ProjectileUnit::HitReport report = [self](float dmg, float other_hp, std::string killName) {
            if (PlayerTankUnit* tank = self.get()) tank->OnCannonHit(dmg, other_hp, std::move(killName));
        };
        ProjectileUnit* shell = ProjectileUnit::Fire(tools->player_cannon, launchPos->position(),
                                                     launchPos->forward(), report, cannonDmg);
        if (shell) shell->SetTrilMat(cannonMat);
        if (engine::SpawnPool* au = engine::Pools::Get("au"); au && !tools->au_Cannon.empty())
            au->Spawn(tools->au_Cannon, launchPos->position(), engine::Quaternion::identity());
        if (tools->camFlower) tools->camFlower->CannonRecoil();
        StartTask(CannonLoad());
        // The stick stays off during the reload; CannonLoad switches it on again.
        if (tools->joyStickUtil) tools->joyStickUtil->SetActjoystick(false);
        if (Tutorial_state::tutorLv <= kTutorialCannonLevel && tools->tutorial_State)
            tools->tutorial_State->SetState(kTutorialCannonLevel, {0.0f, -83.0f, 0.0f});
    }
    aimingEnemy.Reset();
}

engine::Task PlayerTankUnit::CannonLoad() {
    isloaded = false;
    // Update counts the timer up from zero, which fills the cannon cursor in step with this wait.
    timer = 0.0f;
    // The reload time is read once, so a skill taken during the wait counts from the next shot.
    co_await engine::WaitSeconds{gunload_time};
    isloaded = true;
    if (img_cannonCursor) img_cannonCursor->SetAlpha(0.0f);
    if (JoyStickUtil* stick = GameTools::Init()->joyStickUtil) stick->SetActjoystick(true);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature of the hit event it handles
void PlayerTankUnit::OnCannonHit(float dmg, float other_hp, std::string killName) {
    (void)other_hp;
    engine::Log::Info("打中了");
    // A shell heals six times as much as a bullet: 9 hit points with ATKToRepare, nothing without
    // it.
    now_hp += atkRepare * 6.0f;
    // The score takes the whole part of the damage, so 80 damage gives 80 points.
    GameController::AddScroe(static_cast<int>(std::trunc(dmg)));
    ReplayHitFlash(anim_cannonHitHint);
    if (PlayerKillHint* hint = GameTools::Init()->cannonHint)
        hint->ShowKillHint(PlayerKillHint::HitText(killName, dmg));
}

// --- machine-gun fire -----------------------------------------------------------------------------------

void PlayerTankUnit::MGFire() {
    // Comes before the guns are switched, so a tap during a repair restores normal speed and music
    // first. The next tap stops the burst, since FireSwitch is a toggle.
    OnRepairDis();
    if (isPlayerAct) StartTask(MGFire(isDoubleMg));
    if (Tutorial_state* tutorial = GameTools::Init()->tutorial_State) {
        tutorial->HideState(2);
        tutorial->SetState(3, {0.0f, 176.0f, 0.0f});
    }
}

engine::Task PlayerTankUnit::MGFire(bool isDouble) {
    if (player_MGUnit_R) player_MGUnit_R->FireSwitch(-mg_recoil, mg_recoil);
    if (!isDouble) {
        co_await engine::NextFrame{};
        co_return;
    }
    // The left gun follows half an interval later, 0.075 seconds at the default 0.15, so the two
    // fire alternately. Switching off has the same delay.
    co_await engine::WaitSeconds{player_MGUnit_R ? player_MGUnit_R->shoot_intrv * 0.5f : 0.0f};
    if (player_MGUnit_L) player_MGUnit_L->FireSwitch(-mg_recoil, mg_recoil);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature of the hit event it handles
void PlayerTankUnit::OnMGHit(float dmg, float other_hp, std::string killName) {
    (void)other_hp;
    now_hp += atkRepare;
    GameController::AddScroe(static_cast<int>(std::trunc(dmg)));
    ReplayHitFlash(anim_mgHitHint);
    if (PlayerKillHint* hint = GameTools::Init()->mgHint)
        hint->ShowKillHint(PlayerKillHint::HitText(killName, dmg));
}

void PlayerTankUnit::ReplayHitFlash(engine::Animation* flash) {
    if (!flash) return;
    // Stopping first makes a flash still playing start over, so hits in quick succession each
    // show.
    flash->Stop();
    flash->Play();
}

// --- damage and repair ------------------------------------------------------------------------------------

void PlayerTankUnit::OnHitOthers(float other_dmg, float other_hp, Unit* u) {
    (void)other_hp;
    GameTools* tools = GameTools::Init();
    now_hp -= other_dmg;
    // Contacts without damage make no sound and do not shake the camera.
    if (other_dmg != 0.0f) {
        if (engine::SpawnPool* au = engine::Pools::Get("au"); au && !tools->au_hitenemy.empty())
            au->Spawn(tools->au_hitenemy);
        if (tools->camFlower) tools->camFlower->PlayerHited();
    }
    // Any contact breaks off a repair, a harmless one too.
    OnRepairDis();
    // The repair is broken off before this point because OnRepairDis restores speed and music;
    // done after Destroyed, it would set the lost tank moving again.
    if (now_hp > 0.0f) return;
    // Developer soak runs (--dev-immortal): the hit lands, sound and shake and all, but leaves the
    // tank a sliver of its hit points so a long run climbs the levels and stays there.
    if (engine::GameOptions::current().devImmortal) {
        now_hp = kImmortalHp;
        return;
    }
    // Stored as text, so the name stays available after the other unit is gone. A contact without
    // a unit leaves it empty.
    lastKilledBy = u && u->gameObject() ? u->gameObject()->name() : std::string();
    Destroyed();
}

void PlayerTankUnit::Destroyed() {
    GameTools* tools = GameTools::Init();
    const Vector3 at = transform()->position();
    if (!desFx.empty())
        engine::Resources::Instantiate(desFx, *gameObject()->scene(), nullptr, at,
                                       engine::Quaternion::identity());
    if (engine::SpawnPool* au = engine::Pools::Get("au"); au && !tools->au_exp.empty())
        au->Spawn(tools->au_exp, at, engine::Quaternion::identity());

    // Lowered before the branches below, which test the new count and pass it to DeTank as the
    // icon's index.
    playerLife -= 1;
    isPlayerAct = false;
    gameObject()->scene()->time().SetTimeScale(1.0f);  // a slowed aim ends with the tank

    if (hud) hud->SetActive(false);
    nowSpeed = 0.0f;
    // Without its collider the lost tank takes no further contacts, which could otherwise cost
    // another life before the next one begins.
    if (self_col) self_col->SetEnabled(false);
    if (tanke_mash) tanke_mash->SetLocalPosition(kModelLost);

    HoldGuns();
    if (tools->joyStickUtil) tools->joyStickUtil->ResetSTK();
    if (tools->touchUtil) tools->touchUtil->ResetSTK();

    if (img_cannonCursor) img_cannonCursor->SetAlpha(0.0f);
    ResetCursor();
    SetMusicVolume(kMusicQuiet);

    // With 2 lives, the first loss leaves 1 and brings in the next tank. The second leaves 0 and
    // makes the extra-life offer.
    if (playerLife >= 1) {
        engine::Handle<PlayerTankUnit> self(this);
        DeTank(playerLife, [self] {
            if (PlayerTankUnit* tank = self.get()) tank->NextLife();
        });
    } else if (playerExtraLife >= 1) {
        if (tools->aD_ExtraLife_State) tools->aD_ExtraLife_State->SetState();
        // Used up when the offer is made, whatever the player answers, so a later final loss ends
        // the game.
        playerExtraLife -= 1;
    } else if (GameController::onGameOverEvent) {
        GameController::onGameOverEvent();
    }
}

// Each press counts as one step. Control is not tested here: RefreshDisplay leaves the button
// pressable only while the player has control and the tank is damaged.
void PlayerTankUnit::Repairing() {
    GameTools* tools = GameTools::Init();
    if (tools->tutorial_State) tools->tutorial_State->HideState(kTutorialRepairLevel);
    repairIng = true;
    SetMusicVolume(kMusicQuiet);
    ShowRepairSlider(true);
    nowRep += 1.0f;
    // With the base repTime of 7 the seventh press completes the repair. OnRepairDis then clears
    // the count and restores speed and music, so the slowing steps below are skipped.
    if (nowRep >= repTime) {
        now_hp += repHP;  // anything above max_hp is cut at the end of the frame
        OnRepairDis();
        return;
    }
    SetCursorsAlpha(0.0f);
    HoldGuns();
    nowSpeed = rep_speed;
    if (engine::SpawnPool* au = engine::Pools::Get("au"); au && !tools->au_repair.empty())
        au->Spawn(tools->au_repair);
}

void PlayerTankUnit::OnRepairDis() {
    // Shots, taps and contacts all call this, mostly with no repair going on. Without the test
    // each of them would reset nowSpeed and the music volume.
    if (!repairIng) return;
    repairIng = false;
    SetMusicVolume(kMusicNormal);
    // Progress is lost when a repair is broken off: after 5 of 7 presses the next attempt starts
    // from zero.
    nowRep = 0.0f;
    nowSpeed = move_speed;
    ShowRepairSlider(false);
}

}  // namespace ironlane
