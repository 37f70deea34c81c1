/*
 * Turns pointer events into taps and aims. OnPointerEnter records a press in down_point; then
 * either Update sees the pointer move or OnBeginDrag arrives, and OnJoyIn starts an aim, or the
 * finger lifts in place and OnPointerUp reports a tap. While isdraging is set, Update casts the
 * aim ray, runs down the allowance, sets the time scale and music cutoff and raises
 * OnStickDragEvent. OnJoyOut ends the aim, called from OnPointerUp or Update, and schedules the
 * camera's return.
 */
#include "controls/JoyStickUtil.h"

#include "camera/CamFlower.h"
#include "engine/audio/LowPassFilter.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/Const.h"
#include "game/GameTools.h"
#include "tank/PlayerTankUnit.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

using engine::Vector2;
using engine::Vector3;

bool JoyStickUtil::isdraging = false;
engine::Event<> JoyStickUtil::OnStickTap;

namespace {

// The ray from the main camera's near plane through a screen pixel.
bool MainCameraRay(Vector2 screen, Vector3& origin, Vector3& direction) {
    engine::Camera* cam = engine::Camera::main();
    // On false, origin and direction are left unset, so the caller must not use them.
    if (!cam || engine::Screen::width() <= 0 || engine::Screen::height() <= 0) return false;
    engine::CameraRay ray = cam->ScreenPointToRay(screen);
    origin = ray.origin;
    direction = ray.direction;
    return true;
}

void SetWhite(engine::Image* img) {
    img->SetColor(engine::Color::white());
}

}  // namespace

// Static members outlive any single stick, so they have to be reset by hand.
void JoyStickUtil::ResetClassState() {
    isdraging = false;
    OnStickTap.Clear();
}

void JoyStickUtil::Awake() {
    ico_mg = GameTools::FindObject<engine::Image>(transform(), "ico_mg");
    ico_cann = GameTools::FindObject<engine::Image>(transform(), "ico_cann");
    if (ico_mg) ico_mg->gameObject()->SetActive(false);
    if (ico_cann) ico_cann->gameObject()->SetActive(false);
    act_joystick = true;
}

// Raises no OnStickUpEvent, so an aim dropped this way does not count as a release.
void JoyStickUtil::ResetSTK() {
    if (ico_cann) ico_cann->gameObject()->SetActive(false);
    if (ico_mg) ico_mg->gameObject()->SetActive(false);
    isdraging = false;
}

void JoyStickUtil::SetBlt_timer(float v) {
    // Stored before the early return, so the countdown works without a gauge as well.
    blt_timer = v;
    engine::Slider* gauge = GameTools::Init()->sld_bltiming;
    float allowance = PlayerTankUnit::aimBlt_time;
    if (!gauge || allowance == 0.0f) return;
    // The share of the allowance left drives both fill and angle: with 1 s of 2 s left, part is
    // 0.5, the slider gets 0.25 and the turn is 45 degrees. A full allowance gives 0.5 and 90.
    float part = v / allowance;
    gauge->SetValue(part * 0.5f);
    gauge->transform()->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, part * 90.0f));
}

void JoyStickUtil::Update() {
    engine::Scene& scene = *gameObject()->scene();
    const engine::Input& input = scene.Service<engine::Input>();

    // Press watch: the first frame the pointer has moved at all since it entered starts the aim.
    if (!(down_point == Vector2::zero()) && !(input.pointerPosition() == down_point)) {
        // A zero down_point means no press is being watched. It is cleared even when OnJoyIn
        // refuses because the stick is locked, so unlocking later in the same press does not start
        // an aim from here.
        OnJoyIn();
        down_point = Vector2::zero();
    }
    if (!isdraging) return;

    // The lift is scaled to the screen: at a coefficient of 0.5 the aim point is 120 pixels above
    // the finger.
    Vector2 aimed = input.pointerPosition() + Vector2{0.0f, kAimLift * Const::GetH_Coefficient()};
    dragingPos = {aimed.x, aimed.y, 0.0f};
    if (ico_cann) ico_cann->transform()->SetPosition(dragingPos);
    CastAimRay();

    // Unscaled time, because the aim itself slows the world to 0.2; scaled time would stretch the
    // allowance fivefold.
    SetBlt_timer(Blt_timer() - scene.time().unscaledDeltaTime());
    engine::LowPassFilter* filter = GameTools::Init()->bgmPassFilter;
    float cutoffTarget = kOpenCutoff;
    // Running out of allowance does not end the aim: it goes on at normal speed while the music
    // opens up again.
    if (blt_timer > 0.0f) {
        scene.time().SetTimeScale(kBulletTimeScale);
        cutoffTarget = kMuffledCutoff;
    } else {
        scene.time().SetTimeScale(1.0f);
    }
    if (filter) {
        float cutoff = filter->cutoffFrequency();
        // Covers a fifth of the remaining gap each frame: from 22000 Hz towards 400 Hz the steps
        // are 17680, then 14224.
        filter->SetCutoffFrequency(cutoff + (cutoffTarget - cutoff) * kCutoffApproach);
    }
    // Raised before the release check, so listeners get the final aim point ahead of
    // OnStickUpEvent.
    OnStickDragEvent.Invoke(aimDri);
    // Ends the aim when no OnPointerUp has done so; if one has, isdraging is already false and
    // Update returned above.
    if (!input.pointerHeld()) OnJoyOut();
}

void JoyStickUtil::CastAimRay() {
    Vector3 origin, direction;
    if (!MainCameraRay({dragingPos.x, dragingPos.y}, origin, direction)) return;
    // Cleared before the cast, since a zero point is what marks a miss; the result of Raycast is
    // not used.
    engine::RaycastHit hit{};
    engine::Physics::Raycast(origin, direction, hit, kAimRayLength,
                             engine::LayerMask::GetMask({"Floor", "Enemy"}));
    // A miss leaves the hit cleared, so the last aim point stands.
    if (!(hit.point == Vector3::zero())) aimDri = hit.point;
}

// Can run twice in one press, from Update and from OnBeginDrag; the second call refills the
// allowance.
void JoyStickUtil::OnJoyIn() {
    if (!act_joystick) return;
    GameTools* tools = GameTools::Init();
    if (tools->tutorial_State) tools->tutorial_State->HideState(3);
    isdraging = true;
    if (tools->camFlower) tools->camFlower->ToAimCamPos();
    SetBlt_timer(PlayerTankUnit::aimBlt_time);
    if (tools->sld_bltiming) tools->sld_bltiming->gameObject()->SetActive(true);
    if (ico_cann) {
        // The last release left the marker enlarged and faded, so scale and colour are restored
        // before it shows.
        ico_cann->transform()->SetLocalScale(Vector3::one());
        SetWhite(ico_cann);
        ico_cann->gameObject()->SetActive(true);
    }
}

void JoyStickUtil::OnJoyOut() {
    GameTools* tools = GameTools::Init();
    engine::Scene& scene = *gameObject()->scene();
    // Nothing in the aim sets this direction; a zero value becomes world forward before it is
    // reported.
    if (raw_fire_dir == Vector3::zero()) raw_fire_dir = Vector3::forward();
    OnStickUpEvent.Invoke(raw_fire_dir);
    scene.time().SetTimeScale(1.0f);
    // Update stops steering the cutoff once the aim ends, so a tween takes it the rest of the way.
    if (engine::LowPassFilter* filter = tools->bgmPassFilter;
        filter && filter->cutoffFrequency() != kOpenCutoff) {
        engine::Handle<engine::LowPassFilter> f(filter);
        engine::Tweens::FloatTo(
            filter, [f] { return f->cutoffFrequency(); }, [f](float hz) { f->SetCutoffFrequency(hz); },
            kOpenCutoff, 0.2f);
    }
    SetBlt_timer(PlayerTankUnit::aimBlt_time);
    if (tools->sld_bltiming) tools->sld_bltiming->gameObject()->SetActive(false);
    // Drops a camera return still waiting from an earlier aim, so that just one is pending.
    StopAllTasks();
    StartTask(BackToNormalCam(kCamReturnDelay));
    if (ico_cann) {
        engine::Handle<engine::GameObject> marker(ico_cann->gameObject());
        marker->SetActive(true);
        engine::Tweens::FadeTo(ico_cann, 0.0f, 0.6f);
        engine::Tweens::Scale(ico_cann->transform(), 2.0f, 0.4f).OnComplete([marker] {
            if (marker) marker->SetActive(false);
        });
    }
    // Cleared at the end, after the OnStickUpEvent handlers have run.
    isdraging = false;
}

engine::Task JoyStickUtil::BackToNormalCam(float delay) {
    co_await engine::WaitSeconds{delay};
    // Fetched after the wait, so no camera pointer is held across it.
    if (CamFlower* cam = GameTools::Init()->camFlower) cam->ToNormalCamPos();
}

// The press is recorded in OnPointerEnter instead, so a finger that slides in while held down
// counts too.
void JoyStickUtil::OnPointerDown(const engine::PointerEventData&) {}

void JoyStickUtil::OnPointerEnter(const engine::PointerEventData& e) {
    // Ignores a pointer that merely hovers in without being pressed.
    if (!gameObject()->scene()->Service<engine::Input>().pointerHeld()) return;
    down_point = e.position;
    engine::Log::Info("进了");
}

void JoyStickUtil::OnBeginDrag(const engine::PointerEventData&) {
    if (!act_joystick) return;
    OnJoyIn();
    engine::Log::Info("开始脱");
}

// Listed so that the stick is the one the drag start goes to; the per-frame work follows the pointer.
void JoyStickUtil::OnDrag(const engine::PointerEventData&) {}

void JoyStickUtil::OnPointerUp(const engine::PointerEventData& e) {
    engine::Log::Info("抬起");
    if (isdraging) {
        OnJoyOut();
        return;
    }
    // The limit itself is no tap: a press at (300, 200) lifted at (306, 208) is exactly 10 pixels
    // away. Once Update has seen movement down_point is zero, and the distance is then measured
    // from the screen's origin.
    if (Vector2::Distance(down_point, e.position) >= kTapDistance) return;
    OnStickTap.Invoke();
    down_point = Vector2::zero();
    if (!ico_mg) return;
    engine::Transform* t = ico_mg->transform();
    t->SetLocalScale(Vector3::one());
    SetWhite(ico_mg);
    // Otherwise the tweens of a quick earlier tap would go on fading and scaling the marker shown
    // now.
    tw1_ico_mg.Kill();
    tw2_ico_mg.Kill();
    ico_mg->gameObject()->SetActive(true);
    tw1_ico_mg = engine::Tweens::FadeTo(ico_mg, 0.0f, 0.6f);
    engine::Handle<engine::Image> marker(ico_mg);
    // The scale ends at 0.4 s and hides the marker, before the 0.6 s fade has run out.
    tw2_ico_mg = engine::Tweens::Scale(t, 2.0f, 0.4f).OnComplete([marker] {
        if (!marker) return;
        marker->transform()->SetLocalScale(Vector3::one());
        SetWhite(marker.get());
        marker->gameObject()->SetActive(false);
    });
    t->SetPosition({e.position.x, e.position.y, 0.0f});
}

// dragingPos is left out because each frame of an aim computes it anew, and the markers because
// Awake finds them.
void JoyStickUtil::Reflect(engine::FieldVisitor& v) {
    v.Field("act_joystick", act_joystick);
    v.Field("blt_timer", blt_timer);
    v.Field("down_point", down_point);
    v.Field("aimDri", aimDri);
    v.Field("raw_fire_dir", raw_fire_dir);
}

}  // namespace ironlane
