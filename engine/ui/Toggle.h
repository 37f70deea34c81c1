#pragma once
#include "engine/event/Event.h"
#include "engine/ui/GuardedRef.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;

// An on/off switch: a click flips it while interactable. Its mark graphic is shown only while on.
class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Toggle)
public:
    // Raised with the new value whenever isOn changes (not by SetIsOnWithoutNotify).
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    // Empty once the mark has been destroyed.
    Graphic* graphic();
    void SetGraphic(Graphic* g);

    void OnPointerClick(const PointerEventData& e) override;
    void Awake() override;
    void Reflect(FieldVisitor& v) override;

private:
    void ShowMark();

    bool isOn_ = true;
    Graphic* graphic_ = nullptr;
    GuardedRef<Graphic> graphicGuard_;
};

}  // namespace engine
