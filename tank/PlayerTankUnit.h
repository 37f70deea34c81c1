#pragma once
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/event/Connection.h"
#include "engine/scene/Object.h"
#include "game/Skill.h"
#include "tank/PlayerTankParam.h"
#include "units/PlayerUnit.h"

namespace engine {
class Animation;
class Canvas;
class Collider;
class FadeGroup;
class Image;
class Text;
}  // namespace engine

namespace ironlane {

class MGUnit;

// The player's tank: its tuning and skills, its set-up and lives, driving and steering, the guns'
// auto-aim, the cursors and its display. The main gun, the tank's machine-gun fire and damage and
// repair are in their own sections at the end of PlayerTankUnit.cpp.
class PlayerTankUnit : public PlayerUnit {
    ENGINE_COMPONENT(PlayerTankUnit)
public:
    // --- class-wide state ---------------------------------------------------------------------
    // Real seconds the world runs slowed while the player aims.
    static float aimBlt_time;
    // Half-width of the random sideways spread of machine-gun bullets.
    static float mg_recoil;
    // Rate at which released steering returns to centre (the return takes 1 / auto_sen s).
    static float auto_sen;
    // Lives left, the one being played included.
    static int playerLife;
    // Extra-life offers left in this game.
    static int playerExtraLife;
    // The player controls the tank.
    static bool isPlayerAct;
    // Skills chosen and not yet applied; SkillCfg applies and empties the list.
    static std::vector<Skill> tankSkills;
    // The name of what destroyed the tank last (a rocket, a bullet, a barrier); empty before the
    // first loss. Not read by the game: the balance report counts losses by it.
    static std::string lastKilledBy;
    // Start values of the class-wide state (a new scene in tests starts from them).
    static void ResetClassState();

    // Turn per frame of steering and the enemy-ahead box.
    static constexpr float kAheadBoxDistance = 50.0f;
    static constexpr engine::Vector3 kAheadBoxHalfSize{12.0f, 4.0f, 50.0f};
    // The machine-gun cursor sits this far ahead of the tank.
    static constexpr float kMgCursorAhead = 8.0f;
    // A full tank shows this fill on its bar; the bar moves this part of the way per frame.
    static constexpr float kHpBarFullFill = 0.5f;
    static constexpr float kHpBarBlend = 0.1f;
    // Seconds of game time between two distance payments.
    static constexpr float kRushScoreInterval = 2.0f;
    // The main gun rises at most this many degrees; its aim ray reaches this far.
    static constexpr float kMaxGunRise = 17.0f;
    static constexpr float kAimRayLength = 1000.0f;
    // The tutorial's main-gun level: shown after a shot until the tutorial has passed it.
    static constexpr int kTutorialCannonLevel = 4;

    // --- scene references -----------------------------------------------------------------------
    engine::Transform* gunHead = nullptr;   // the turret
    std::vector<engine::Transform*> weels;  // spun while driving
    engine::Image* hp_bar = nullptr;        // health bar above the tank (filled image)
    engine::Text* txt_hp = nullptr;         // health number above the tank

    // Found on creation.
    MGUnit* player_MGUnit_R = nullptr;       // always in use
    MGUnit* player_MGUnit_L = nullptr;       // only with two guns
    engine::Transform* updownPos = nullptr;  // the gun cradle
    engine::Transform* launchPos = nullptr;  // the muzzle
    engine::Transform* aimCursor = nullptr;  // a point on the gun's line
    engine::FadeGroup* img_cannonCursor = nullptr;
    engine::FadeGroup* img_mgCursor = nullptr;
    engine::Animation* anim_cannonHitHint = nullptr;
    engine::Animation* anim_mgHitHint = nullptr;
    engine::Image* mg_cdfill = nullptr;  // the machine-gun cursor's fill (heat colour)
    engine::Animation* anim_fire = nullptr;
    engine::Collider* self_col = nullptr;
    engine::Transform* tanke_mash = nullptr;  // the visible model
    engine::GameObject* hud = nullptr;        // the world-space display
    engine::Canvas* hudCanvas = nullptr;      // its canvas, not drawn while the camera is close
    std::vector<engine::Image*> lifes;        // the life icons, in order

    // --- tuning (TankParamCfg and SkillCfg set most of it every game) -----------------------------
    float gunload_time = 2.0f;
    float cannonDmg = 80.0f;
    std::string cannonMat;    // trail material of each shell
    std::string bulletMat_n;  // trail material without a damage skill
    std::string bulletMat_s;  // trail material with a damage skill
    bool isDoubleMg = false;
    bool isAutoAim = false;
    float atkRepare = 0.0f;  // hit points per machine-gun hit (×6 per shell hit)
    float repTime = 4.0f;    // taps that complete a repair
    float repHP = 40.0f;     // hit points a completed repair gives back
    float move_speed = 10.0f;
    float rep_speed = 3.0f;                          // move_speed × 0.3, set before the first frame
    float max_angle = 40.0f;                         // turn at full steering deflection, degrees
    engine::Vector3 mgPos_m{0.0f, 0.58f, 0.926f};    // the right gun alone
    engine::Vector3 mgPos_r{0.62f, 0.58f, 0.926f};   // the right gun in the pair
    engine::Vector3 mgPos_l{-0.62f, 0.58f, 0.926f};  // the left gun in the pair

    // --- state ----------------------------------------------------------------------------------
    float nowSpeed = 0.0f;
    engine::TaskId rushingScroe = 0;               // the distance-score task of this game
    float timer = 0.0f;                            // seconds since the last shot began reloading
    bool isloaded = true;                          // a shell is ready
    engine::Handle<engine::Collider> aimingEnemy;  // the enemy the main gun points at
    float nowRep = 0.0f;                           // repair taps so far
    bool repairIng = false;                        // a repair is in progress

    // --- parameters and skills -----------------------------------------------------------------------
    // Copies a base record into the tank, its guns and the class-wide values.
    void TankParamCfg(const PlayerTankParam& tankParam);
    // Applies and empties tankSkills, then arranges the guns.
    void SkillCfg();

    // --- lifecycle and lives -----------------------------------------------------------------------
    void OnTankReady();
    void OnTankGO();
    void OnTankOver();
    void OnUpgradeStation();
    void OnUpgradeFinish();
    void NextLife();
    // Both cursor hit flashes hidden.
    void ResetCursor();
    // Shows `count` life icons with their pop-in.
    void InitTankCount(int count);
    // Plays the removal of life icon `i`, then calls onUIOver.
    void DeTank(int i, const std::function<void()>& onUIOver);

    // --- driving ---------------------------------------------------------------------------------------
    // One physics step of driving at `speed`.
    void Rush(float speed);
    // The distance-score task.
    engine::Task RushingScroe();

    // --- main gun (aim stick) --------------------------------------------------------------------------
    // Aim stick drag: turn the turret and raise the gun towards `aim_dir` (a world point).
    void Aimming(engine::Vector3 aim_dir);
    // Aim stick release: fire a shell if loaded.
    void FireCannon(engine::Vector3 dir);
    // The reload task.
    engine::Task CannonLoad();
    // Hit report of every shell.
    void OnCannonHit(float dmg, float other_hp, std::string killName);

    // --- machine-gun fire (taps) -------------------------------------------------------------------------
    // A tap: switch the guns.
    void MGFire();
    // The task that switches one gun, or both half an interval apart.
    engine::Task MGFire(bool isDouble);
    // Hit report of every machine-gun bullet (through the guns' onHit).
    void OnMGHit(float dmg, float other_hp, std::string killName);

    // --- damage and repair -------------------------------------------------------------------------------
    void OnHitOthers(float other_dmg, float other_hp, Unit* u) override;
    // Repair button press: one tap of the repair; the last tap gives back repHP.
    void Repairing();
    // Ends a repair in progress (its taps are lost) and gives back full speed.
    void OnRepairDis();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    // What the two HUD numbers show, so they are formatted only when they change.
    float repLeftShown_ = std::numeric_limits<float>::quiet_NaN();
    float hpShown_ = std::numeric_limits<float>::quiet_NaN();
    const engine::Text* repTextShown_ = nullptr;
    const engine::Text* hpTextShown_ = nullptr;
    // Sets the heading for a steering deflection (-1 … 1).
    void Trun(float y_angle);
    void AimGuns();
    void RefreshCursors();
    void RefreshDisplay();
    void ArrangeGuns();
    void HoldGuns();
    void SetCursorsAlpha(float alpha);
    void ShowRepairSlider(bool show);
    void SetMusicVolume(float volume);
    // A cursor's hit flash, stopped and played again from its start.
    static void ReplayHitFlash(engine::Animation* flash);
    // The aim stick's events, its tap and the repair button, each subscribed once.
    void WireControls();
    // Hit points at or below 0: the explosion, a life lost, then the next tank, the offer or the end.
    void Destroyed();
    // Stops a loss's icon removal and drive-in where they stand and puts the life row back.
    void StopLossAnimation();
    std::optional<float> lifeHolderY_;      // the life row's height while a loss animation moves it
    std::vector<engine::Collider*> ahead_;  // reused by the enemy-ahead box
    // The tank's subscriptions to its guns and controls: wiring again replaces them, and they end
    // with the tank.
    engine::Connection mgHit_[2];
    engine::Connection stickUp_, stickDrag_, stickTap_, repairDown_;
};

}  // namespace ironlane
