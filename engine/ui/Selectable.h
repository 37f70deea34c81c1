#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/GuardedRef.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

// Base of the controls the player presses (buttons, toggles, sliders): an interactable flag, and
// a colour tint of a target graphic by state — disabled, pressed, highlighted (pointer over it) or
// normal. The target defaults to the graphic on the same object.
class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Interactable, and no fade group above forbids it.
    bool IsInteractable() const;
    // Empty once the target has been destroyed.
    Graphic* targetGraphic();
    void SetTargetGraphic(Graphic* g);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c);
    State currentState() const;

    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows fade groups switching interaction on or off.
    void LateUpdate() override;
    void Reflect(FieldVisitor& v) override;

protected:
    Selectable() = default;
    void ApplyTint();

private:
    bool interactable_ = true;
    Graphic* targetGraphic_ = nullptr;
    GuardedRef<Graphic> targetGuard_;
    ColorBlock colors_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    State tinted_ = State::Normal;
};

}  // namespace engine
