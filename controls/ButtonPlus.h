#pragma once
#include "engine/event/Event.h"
#include "engine/ui/Button.h"

namespace ironlane {

// A push button that also reports presses and releases (the repair button: one step per press).
// Its own press and release handling replaces the ordinary button's, so the pressed tint does not
// change on them; the click event is the ordinary button's.
class ButtonPlus : public engine::Button {
    ENGINE_COMPONENT(ButtonPlus)
public:
    engine::Event<> onPointerDown;
    engine::Event<> onPointerUp;

    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
};

}  // namespace ironlane
