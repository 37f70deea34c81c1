/*
 * Gives drawn elements their common ground: Awake makes sure the object has a rectangle, and hit
 * testing then reaches it through rectTransform().
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return ComponentCast<RectTransform>(transform());
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color_ * tint_;
    // An alpha of 0.4 after the tint, with mark alpha 1 and group alpha 0.5, ends as 0.2.
    c.a *= markAlpha_ * groupAlpha;
    return c;
}

bool Graphic::Raycast(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint);
}

void Graphic::Awake() {
    RectTransform::Ensure(gameObject());
}

void Graphic::Reflect(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget_);
    v.Resource("material", material_, "Material");
}

}  // namespace engine
