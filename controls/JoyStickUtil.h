#pragma once
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/event/Event.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Image;
}  // namespace engine

namespace ironlane {

// The aim stick's screen area. A press that moves starts an aim: the camera goes to its aiming
// view, the world runs at a fifth of its speed for the bullet-time allowance (real seconds) and the
// music is muffled; every frame of the aim reports the aimed world point, and lifting the finger
// reports the release (the tank fires its main gun). A press lifted without moving is a tap.
// The stick only raises events; the tank subscribes to them.
class JoyStickUtil : public engine::Behaviour,
                     public engine::IPointerDownHandler,
                     public engine::IPointerEnterHandler,
                     public engine::IPointerUpHandler,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler {
    ENGINE_COMPONENT(JoyStickUtil)
public:
    // True from the start of an aim to its end; the steering pad ignores drags meanwhile.
    static bool isdraging;
    // A tap on the stick or on the steering pad (the tank toggles its machine guns).
    static engine::Event<> OnStickTap;
    static void ResetClassState();

    // The end of an aim, with the fire direction (always world forward).
    engine::Event<engine::Vector3> OnStickUpEvent;
    // Every frame of an aim, with the aimed world point.
    engine::Event<engine::Vector3> OnStickDragEvent;

    // Whether an aim may start: the tank locks it while the main gun reloads. Taps ignore it.
    bool Actjoystick() const { return act_joystick; }
    void SetActjoystick(bool v) { act_joystick = v; }
    engine::Vector3 GetFireDir() const { return raw_fire_dir; }

    // Hides both markers and forgets the aim; time scale, music filter and camera are left as they are.
    void ResetSTK();

    void Awake() override;
    void Update() override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    void OnBeginDrag(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;

    void Reflect(engine::FieldVisitor& v) override;

private:
    static constexpr float kTapDistance = 10.0f;  // screen pixels, not scaled
    static constexpr float kAimLift = 240.0f;     // reference pixels above the finger
    static constexpr float kAimRayLength = 400.0f;
    static constexpr float kBulletTimeScale = 0.2f;
    static constexpr float kMuffledCutoff = 400.0f;  // Hz
    static constexpr float kOpenCutoff = 22000.0f;   // Hz
    static constexpr float kCutoffApproach = 0.2f;   // of the way, per frame
    static constexpr float kCamReturnDelay = 0.4f;

    float Blt_timer() const { return blt_timer; }
    void SetBlt_timer(float v);
    void OnJoyIn();
    void OnJoyOut();
    void CastAimRay();
    engine::Task BackToNormalCam(float delay);

    bool act_joystick = true;
    engine::Image* ico_mg = nullptr;  // children of the stick: they live as long as it does
    engine::Image* ico_cann = nullptr;
    engine::TweenHandle tw1_ico_mg, tw2_ico_mg;
    engine::Vector3 dragingPos;
    engine::Vector3 aimDri;
    engine::Vector3 raw_fire_dir;
    engine::Vector2 down_point;
    float blt_timer = 0.0f;
};

}  // namespace ironlane
