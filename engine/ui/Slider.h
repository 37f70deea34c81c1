#pragma once
#include "engine/event/Event.h"
#include "engine/ui/GuardedRef.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Image;
class RectTransform;

// A value in [minValue, maxValue] shown by a fill rectangle (its anchors cover the normalised
// value along the slider's direction; a filled image on it keeps its whole rectangle and takes
// the normalised value as its fill amount) and an optional handle. Pressing or dragging on it sets the
// value while interactable.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    ENGINE_COMPONENT(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Raised with the new value whenever the value changes (not by SetValueWithoutNotify).
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers).
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool v);
    // (value − min) / (max − min), 0 for an empty range.
    float normalizedValue() const;
    void SetNormalizedValue(float n);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    RectTransform* fillRect();
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect();
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnEnable() override;
    void Reflect(FieldVisitor& v) override;

private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    // The image on the fill, looked up again only when the fill or its components change (the
    // enemies' bars are set every frame).
    Image* FillImage(RectTransform* fill);
    void SetFromPointer(Vector2 screenPoint);
    bool horizontal() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    }
    bool reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    RectTransform* fillRect_ = nullptr;
    RectTransform* handleRect_ = nullptr;
    GuardedRef<RectTransform> fillGuard_;
    GuardedRef<RectTransform> handleGuard_;
    const RectTransform* fillImageOf_ = nullptr;
    uint32_t fillImageVersion_ = 0;
    Image* fillImage_ = nullptr;
};

}  // namespace engine
