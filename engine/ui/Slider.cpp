/*
 * Keeps a value between two bounds and mirrors it into the anchors of a fill and a handle. The
 * value setters funnel through Set, which clamps, stores, updates the visuals and then raises the
 * event; OnEnable and Reflect clamp value_ directly, with no event. Pointer input runs the other
 * way: SetFromPointer turns a screen point into a fraction of an area, undoes the direction and
 * hands the result to SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

float Slider::Clamped(float v) const {
    // The bounds may be given in reverse, such as min 10 and max 0, so they are sorted before
    // clamping.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Clamped(v);
    bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, since a new bound moves the fill: value 5 in 0 to 10
    // shows 0.5, and once the maximum becomes 20 it shows 0.25, with no event.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, n));
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}
RectTransform* Slider::fillRect() {
    return fillGuard_.Get(fillRect_);
}
RectTransform* Slider::handleRect() {
    return handleGuard_.Get(handleRect_);
}

Image* Slider::FillImage(RectTransform* fill) {
    const GameObject* go = fill->gameObject();
    // The version test catches an Image added to or removed from the same fill; a fill without one
    // is remembered as null, so that is not looked up again either.
    if (fill != fillImageOf_ || go->componentsVersion() != fillImageVersion_) {
        fillImageOf_ = fill;
        fillImageVersion_ = go->componentsVersion();
        fillImage_ = go->GetComponent<Image>();
    }
    return fillImage_;
}

void Slider::SetFillRect(RectTransform* r) {
    fillImageOf_ = nullptr;
    fillRect_ = r;
    fillGuard_.Reset(r);
    UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    handleGuard_.Reset(r);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = horizontal() ? 0 : 1;
    auto component = [](Vector2& v, int a) -> float& { return a == 0 ? v.x : v.y; };
    if (RectTransform* fill = fillRect()) {
        // An unreversed 0.25 covers 0 to 0.25 along the axis, a reversed one 0.75 to 1; the other
        // axis stays full.
        Vector2 min = Vector2::zero(), max = Vector2::one();
        // A filled image shows the value by its own fill (a ring gauge cut like a pie): squeezing
        // its rectangle would squash the picture instead.
        Image* image = FillImage(fill);
        if (image && image->type() == ImageType::Filled)
            image->SetFillAmount(n);
        else if (reversed())
            component(min, axis) = 1.0f - n;
        else
            component(max, axis) = n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect()) {
        Vector2 min = Vector2::zero(), max = Vector2::one();
        float at = reversed() ? 1.0f - n : n;
        // Both anchors meet at one point on the slider's axis and still span the other, so only
        // the handle's position follows the value.
        component(min, axis) = at;
        component(max, axis) = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    // The area the value spans: the fill's parent (the fill area), else the handle's, else the slider.
    const RectTransform* area = nullptr;
    // Anchors are fractions of the parent, so measuring inside the fill's parent puts the fill's
    // edge under the pointer.
    if (RectTransform* fill = fillRect()) area = ComponentCast<const RectTransform>(fill->parent());
    RectTransform* handle = handleRect();
    if (!area && handle) area = ComponentCast<const RectTransform>(handle->parent());
    if (!area) area = ComponentCast<const RectTransform>(transform());
    Vector2 local;
    if (!area || !RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPoint, local)) return;
    Rect r = area->rect();
    // A point 50 into an area 200 wide gives 0.25, or 0.75 once reversed; an area without size
    // gives 0 before the reversal.
    float n = horizontal() ? (r.width > 0 ? (local.x - r.xMin()) / r.width : 0.0f)
                           : (r.height > 0 ? (local.y - r.yMin()) / r.height : 0.0f);
    n = Mathf::Clamp01(n);
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == PointerButton::Left && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (e.button == PointerButton::Left && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("minValue", minValue_);
    v.Field("maxValue", maxValue_);
    v.Field("wholeNumbers", wholeNumbers_);
    v.Field("value", value_);
    v.Field("direction", direction_);
    v.Ref("fillRect", fillRect_);
    v.Ref("handleRect", handleRect_);
    // The visitor may have written any of these fields, so the cached image is dropped and the
    // value clamped again.
    fillImageOf_ = nullptr;
    value_ = Clamped(value_);
    UpdateVisuals();
}

}  // namespace engine
