/*
 * Turns an image's fields into one quad for the canvas draw list. The corners come from the
 * rectangle in the given space, the colour from the base class, and the fill settings are copied
 * through without being interpreted here.
 */
#include "engine/ui/Image.h"

#include "engine/core/Mathf.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/ui/UiSpace.h"

namespace engine {

void Image::SetFillAmount(float f) {
    fillAmount_ = Mathf::Clamp01(f);
}

void Image::AppendDraw(CanvasDrawList& out, const UiSpace& space, float groupAlpha) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0.0f) return;
    // Only the Filled type looks at the fill amount here; other types go on whatever it holds.
    if (type_ == ImageType::Filled && fillAmount_ <= 0.0f) return;
    CanvasQuad q;
    q.corners = space.Corners(*rt);
    q.texture = sprite_;
    q.material = material();
    q.color = c;
    q.type = type_;
    q.fillMethod = fillMethod_;
    q.fillAmount = fillAmount_;
    q.fillOrigin = fillOrigin_;
    q.fillClockwise = fillClockwise_;
    q.preserveAspect = preserveAspect_;
    q.sourceId = instanceId();
    out.AddQuad(std::move(q));
}

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Resource("sprite", sprite_, "Sprite");
    v.Field("type", type_);
    v.Field("fillMethod", fillMethod_);
    v.Field("fillOrigin", fillOrigin_);
    v.Field("fillAmount", fillAmount_);
    v.Field("fillClockwise", fillClockwise_);
    v.Field("preserveAspect", preserveAspect_);
    // Loading can write the field directly, so the clamp of SetFillAmount is repeated.
    fillAmount_ = Mathf::Clamp01(fillAmount_);
}

}  // namespace engine
