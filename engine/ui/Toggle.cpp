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

void Toggle::SetGraphic(Graphic* g) {
    if (graphic_ && graphic_ != g) graphic_->SetMarkAlpha(1.0f);
    graphic_ = g;
    ShowMark();
}

void Toggle::ShowMark() {
    if (graphic_) graphic_->SetMarkAlpha(isOn_ ? 1.0f : 0.0f);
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
