/*
 * Derives one of four states from the interactable flag, the fade groups and two pointer flags,
 * and gives the matching colour to the target graphic. Setters and pointer handlers change a field
 * and then call ApplyTint, which works the state out afresh. Changes in the fade groups are picked
 * up by LateUpdate, which compares the current state with tinted_, the state last applied.
 */
#include "engine/ui/Selectable.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && FadeGroup::GroupsAllowInteraction(gameObject());
}

Graphic* Selectable::targetGraphic() {
    return targetGuard_.Get(targetGraphic_);
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    // The guard is reset together with the raw pointer, since targetGraphic() reads the pointer
    // through it.
    targetGuard_.Reset(g);
    ApplyTint();
}

void Selectable::SetColors(const ColorBlock& c) {
    colors_ = c;
    ApplyTint();
}

Selectable::State Selectable::currentState() const {
    // The order decides: a disabled control ignores the pointer flags, and a press outranks
    // hovering, so a control held while the pointer slides off stays Pressed.
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyTint() {
    // Recorded before the null check, so that a control without a target does not make LateUpdate
    // call ApplyTint again every frame.
    tinted_ = currentState();
    Graphic* g = targetGraphic();
    if (!g) return;
    switch (tinted_) {
        case State::Normal:
            g->SetTint(colors_.normal);
            break;
        case State::Highlighted:
            g->SetTint(colors_.highlighted);
            break;
        case State::Pressed:
            g->SetTint(colors_.pressed);
            break;
        case State::Disabled:
            g->SetTint(colors_.disabled);
            break;
    }
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    ApplyTint();
}
void Selectable::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    ApplyTint();
}
void Selectable::OnPointerDown(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    pointerDown_ = true;
    ApplyTint();
}
void Selectable::OnPointerUp(const PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    pointerDown_ = false;
    ApplyTint();
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = gameObject()->GetComponent<Graphic>();
    targetGuard_.Reset(targetGraphic_);
}

void Selectable::OnEnable() {
    ApplyTint();
}

void Selectable::OnDisable() {
    // Both flags are dropped, or a control disabled in mid-press could come back still looking
    // pressed.
    pointerInside_ = pointerDown_ = false;
    ApplyTint();
}

void Selectable::LateUpdate() {
    if (currentState() != tinted_) ApplyTint();
}

void Selectable::Reflect(FieldVisitor& v) {
    v.Field("interactable", interactable_);
    v.Ref("targetGraphic", targetGraphic_);
    v.Field("normalColor", colors_.normal);
    v.Field("highlightedColor", colors_.highlighted);
    v.Field("pressedColor", colors_.pressed);
    v.Field("disabledColor", colors_.disabled);
}

}  // namespace engine
