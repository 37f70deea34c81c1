/*
 * Passes pointer presses and releases on as events, each only while the button is interactable.
 */
#include "controls/ButtonPlus.h"

namespace ironlane {

void ButtonPlus::OnPointerDown(const engine::PointerEventData&) {
    if (interactable()) onPointerDown.Invoke();
}

void ButtonPlus::OnPointerUp(const engine::PointerEventData&) {
    if (interactable()) onPointerUp.Invoke();
}

}  // namespace ironlane
