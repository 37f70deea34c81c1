#include "engine/ui/Image.h"

#include "engine/core/Mathf.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

void Image::SetFillAmount(float f) {
    fillAmount_ = Mathf::Clamp01(f);
}

void Image::AppendDraw(UiDrawList& out, float groupAlpha) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = DrawColor(groupAlpha);
    if (c.a <= 0.0f) return;
    if (type_ == ImageType::Filled && fillAmount_ <= 0.0f) return;
    UiQuad q;
    q.corners = out.space().Corners(*rt);
    q.sprite = sprite_;
    q.material = material();
    q.color = c;
    q.type = type_;
    q.fillMethod = fillMethod_;
    q.fillOrigin = fillOrigin_;
    q.fillAmount = fillAmount_;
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
    fillAmount_ = Mathf::Clamp01(fillAmount_);
}

}  // namespace engine
