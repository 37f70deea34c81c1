/*
 * Drops clicks from other pointer buttons, or while inactive or not interactable, then invokes
 * onClick.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
