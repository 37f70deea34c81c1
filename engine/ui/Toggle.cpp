/*
 * Flips a flag on a left click and shows it through the alpha of a mark graphic. The flag and the
 * mark are updated before onValueChanged fires, so listeners see the new state.
 */
#include "engine/ui/Toggle.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    ShowMark();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowMark();
}

Graphic* Toggle::graphic() {
    return graphicGuard_.Get(graphic_);
}

void Toggle::SetGraphic(Graphic* g) {
    Graphic* old = graphic();
    // The old mark may stand at alpha 0 because the toggle is off, so it is made visible again
    // before being let go.
    if (old && old != g) old->SetMarkAlpha(1.0f);
    graphic_ = g;
    graphicGuard_.Reset(g);
    ShowMark();
}

void Toggle::ShowMark() {
    if (Graphic* g = graphic()) g->SetMarkAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowMark();
}

void Toggle::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("isOn", isOn_);
    v.Ref("graphic", graphic_);
    ShowMark();
}

}  // namespace engine
