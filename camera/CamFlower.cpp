/*
 * Moves the camera on three nested levels: the rig follows the tank, the holder mainCamTr is
 * re-parented and tweened between viewpoints, and mainCamera_ inside the holder takes recoil and
 * shake, so these effects add to a move instead of fighting it. Awake finds the transforms, and
 * Start measures the offset that FixedUpdate applies later. Update keeps player_tran on the tank,
 * and FixedUpdate reads its position from there. Each viewpoint method first stops the running
 * moves, then starts new ones through Move and TweenFov.
 */
#include "camera/CamFlower.h"

#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "tank/PlayerTankUnit.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {
// The circling viewpoints turn a fixed angle per frame.
constexpr float kCircleDegreesPerFrame = 0.2f;
// Degrees; the aiming view uses this narrower angle too, not just the views before a game.
constexpr float kPrepareFov = 50.0f;
constexpr float kDriveFov = 72.0f;

// Looked up anew on each call, so a missing or replaced tank is noticed; null means there is no
// tank now.
Transform* TankTransform() {
    PlayerTankUnit* tank = GameTools::Init()->player;
    return tank ? tank->transform() : nullptr;
}
}  // namespace

void CamFlower::Awake() {
    mainCamTr = GameTools::FindObject<Transform>(transform(), "Cam");
    player_tran = GameTools::FindObject<Transform>(transform(), "PlayerPos");
    aim_tran = GameTools::FindObject<Transform>(transform(), "AimCamPos");
    nomal_tran = GameTools::FindObject<Transform>(transform(), "NomalCamPos");
    // These two are searched under player_tran, so they travel with the tank once Update moves it.
    start_tran = GameTools::FindObject<Transform>(player_tran, "StartCamPos");
    skill_tran = GameTools::FindObject<Transform>(player_tran, "SkillCamPos");
    if (mainCamTr && mainCamTr->childCount() > 0) mainCamera_ = mainCamTr->GetChild(0);
    if (mainCamera_) {
        camera_ = mainCamera_->gameObject()->GetComponent<engine::Camera>();
        renderVolume = mainCamera_->gameObject()->GetComponent<engine::PostProcessVolume>();
    }
    // Starts the mirror from the real camera, because PrepareCamPos and SelectSkillCamPos skip
    // their tween when fov_ is already 50.
    if (camera_) fov_ = camera_->fieldOfView();
}

void CamFlower::Start() {
    // Must come before offSet is taken below, so that the offset is measured from the tank and not
    // from where the scene placed player_tran.
    if (Transform* tank = TankTransform(); tank && player_tran) player_tran->SetPosition(tank->position());
    xRot_start = transform()->eulerAngles().x;
    offSet = transform()->position() - (player_tran ? player_tran->position() : Vector3{});
}

// At 0.2 degrees a call, a full circle takes 1800 frames. LookAt follows the turn so the tank
// stays centred.
void CamFlower::Circle(Transform* viewpoint, Vector3 tank) {
    if (!viewpoint) return;
    viewpoint->RotateAround(tank, Vector3::up(), kCircleDegreesPerFrame);
    viewpoint->LookAt(tank);
}

void CamFlower::Update() {
    Transform* tank = TankTransform();
    if (!tank) return;
    Vector3 t = tank->position();
    if (player_tran) player_tran->SetPosition(t);
    if (aim_tran) {
        Vector3 p = aim_tran->position();
        // Only x follows the tank; y and z keep their current world values.
        aim_tran->SetPosition({t.x, p.y, p.z});
    }
    Circle(start_tran, t);
    Circle(skill_tran, t);
}

void CamFlower::FixedUpdate() {
    if (!GameController::isGaming || !player_tran) return;
    Vector3 p = player_tran->position();
    // The tank's x is left out, so the rig never follows it sideways: with offSet (0, 10, -8) and
    // the tank at (3, 0, 50) the rig stands at (0, 10, 42).
    transform()->SetPosition(offSet + Vector3{0, p.y, p.z});
    transform()->SetRotation(Quaternion::Euler(xRot_start, 0, 0));
}

// The shake and the hit flash are not in this list, so they run on through a change of viewpoint.
void CamFlower::StopMoves() {
    for (engine::TweenHandle* h : {&twn_aimMove, &twn_aimRot, &twn_norMove, &twn_norRot, &twn_startMove,
                                   &twn_startRot, &twn_startfov, &twn_preRot, &twn_preMove, &twn_prefov})
        h->Kill(false);
}

void CamFlower::Move(Transform* anchor, Vector3 localPos, Vector3 localEuler, float duration,
                     engine::TweenHandle& move, engine::TweenHandle& rot) {
    if (!mainCamTr || !anchor) return;
    // Comes before the tweens because their targets are in the anchor's local space. As a child of
    // the anchor, the holder is also carried along when the anchor circles or drives.
    mainCamTr->SetParent(anchor, true);
    move = engine::Tweens::LocalMove(mainCamTr, localPos, duration);
    rot = engine::Tweens::LocalRotate(mainCamTr, localEuler, duration);
}

// Field of view changes go through here so that fov_ and the camera agree; without a camera the
// value is still kept.
void CamFlower::SetFov(float fov) {
    fov_ = fov;
    if (camera_) camera_->SetFieldOfView(fov);
}

engine::TweenHandle CamFlower::TweenFov(float to, float duration) {
    // The tween may outlive this component, so its callbacks hold a handle and test it instead of
    // capturing this.
    engine::Handle<CamFlower> self(this);
    return engine::Tweens::FloatTo(
        this, [self] { return self ? self->fov_ : 0.0f; },
        [self](float v) {
            if (self) self->SetFov(v);
        },
        to, duration);
}

void CamFlower::PrepareCamPos() {
    StopMoves();
    // Zero targets bring the holder exactly onto the circling viewpoint, which then carries it
    // round.
    Move(start_tran, Vector3::zero(), Vector3::zero(), 1.0f, twn_preMove, twn_preRot);
    if (fov_ != kPrepareFov) twn_prefov = TweenFov(kPrepareFov, 2.0f);
}

void CamFlower::SelectSkillCamPos() {
    StopMoves();
    // Shares its handles with PrepareCamPos, which works because StopMoves has just ended whatever
    // they held.
    Move(skill_tran, Vector3::zero(), Vector3::zero(), 0.8f, twn_preMove, twn_preRot);
    if (fov_ != kPrepareFov) twn_prefov = TweenFov(kPrepareFov, 2.0f);
}

void CamFlower::ToAimCamPos() {
    StopMoves();
    if (!aim_tran) return;
    // The pose is read once, at the call, and applied under the rig, so it is right only while
    // aim_tran is a direct child of the rig. The same goes for nomal_tran below.
    Move(transform(), aim_tran->localPosition(), aim_tran->localEulerAngles(), 0.1f, twn_aimMove, twn_aimRot);
    twn_prefov = TweenFov(kPrepareFov, 0.1f);
}

void CamFlower::ToNormalCamPos() {
    StopMoves();
    if (!nomal_tran) return;
    Move(transform(), nomal_tran->localPosition(), nomal_tran->localEulerAngles(), 1.0f, twn_norMove,
         twn_norRot);
    twn_prefov = TweenFov(kDriveFov, 1.0f);
}

void CamFlower::StartGameCamPos() {
    StopMoves();
    if (!nomal_tran) return;
    Move(transform(), nomal_tran->localPosition(), nomal_tran->localEulerAngles(), 1.0f, twn_startMove,
         twn_startRot);
    // The first tutorial step shows once the camera has fully turned to the driving view.
    twn_startRot.OnComplete([] {
        // Looked up when the turn ends, not when it starts, so a tutorial that has gone by then is
        // skipped.
        if (Tutorial_state* tutorial = GameTools::Init()->tutorial_State)
            tutorial->SetState(1, Vector3{0, -516, 0});
    });
    twn_startfov = TweenFov(kDriveFov, 2.0f);
}

// Throws the camera back to z -4 and tilts it by -9 degrees at once, then eases the position home
// in 0.6 s and the tilt in 2 s. The shake is stopped first because it writes the same local
// position.
void CamFlower::CannonRecoil() {
    if (!mainCamera_) return;
    Vector3 p = mainCamera_->localPosition();
    twn_camShake.Kill(false);
    mainCamera_->SetLocalRotation(Quaternion::Euler(-9, 0, 0));
    mainCamera_->SetLocalPosition({p.x, p.y, -4});
    engine::Tweens::LocalMoveZ(mainCamera_, 0.0f, 0.6f);
    engine::Tweens::LocalRotate(mainCamera_, Vector3::zero(), 2.0f);
}

void CamFlower::CamShake() {
    if (!mainCamera_) return;
    twn_camShake.Kill(false);
    engine::Handle<Transform> cam(mainCamera_);
    // The shake moves the camera inside its holder, so it rides along with the rig while driving.
    twn_camShake =
        engine::Tweens::ShakeLocalPosition(mainCamera_, 0.3f, 1.0f, 100, 90.0f, true).OnComplete([cam] {
            // Puts the camera back on the holder's origin, so no offset from the shake remains.
            if (cam) cam->SetLocalPosition(Vector3::zero());
        });
}

void CamFlower::PlayerHited() {
    if (!renderVolume) return;
    // A second hit within the 2 s fade drops the old tween and starts again from 0.5.
    twn_playerHited.Kill(false);
    renderVolume->SetVignetteIntensity(0.5f);
    engine::Handle<engine::PostProcessVolume> v(renderVolume);
    twn_playerHited = engine::Tweens::FloatTo(
        renderVolume, [v] { return v ? v->vignetteIntensity() : 0.0f; },
        [v](float x) {
            if (v) v->SetVignetteIntensity(x);
        },
        0.0f, 2.0f);
}

}  // namespace ironlane
