#pragma once
#include "engine/core/Vector2.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace ironlane {

// The steering pad: a strip with a knob. Dragging the knob sets the turn input; lifting the finger
// recentres the knob at once and glides the input back to 0. A press released within 10 px of
// where it went down is a tap and raises the aim stick's tap event (the machine guns).
class TouchUtil : public engine::Behaviour,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler,
                  public engine::IDragHandler {
    ENGINE_COMPONENT(TouchUtil)
public:
    // The turn input: -1 at the pad's left end, 0 in the middle, 1 at its right end. The tank reads
    // it through GetTurnDir every frame it moves.
    float raw_turn_dir = 0.0f;

    float GetTurnDir() const { return raw_turn_dir; }

    // Called once by the registry: finds the knob and sizes the travel.
    void Init();
    // Knob centred, no turn. A running return glide is left alone.
    void ResetSTK();

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnDrag(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;

    void Reflect(engine::FieldVisitor& v) override;

private:
    // A release this close to its press (screen pixels, not scaled) is a tap.
    static constexpr float kTapDistance = 10.0f;

    engine::TweenHandle auto_turnback_tween;
    engine::RectTransform* img_stk = nullptr;  // the knob "stk", a child: lives as long as the pad
    engine::RectTransform* rt = nullptr;
    float maxV = 0.0f;  // half the pad's width in screen pixels
    float nowV = 0.0f;  // the knob's offset from the middle after the last drag
    engine::Vector2 down_point;
};

}  // namespace ironlane
