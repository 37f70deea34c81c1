/*
 * Stacks child rectangles in two passes: the first sums heights, padding and spacing to find where
 * the block starts, the second re-anchors each child and moves a downward cursor past it. The item
 * list is rebuilt at the start of each layout, so a child removed since the last one is not
 * touched.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::Awake() {
    RectTransform::Ensure(gameObject());
}

void VerticalLayoutGroup::LayoutNow() {
    RectTransform* self = ComponentCast<RectTransform>(transform());
    if (!self) return;
    std::vector<RectTransform*>& items = items_;
    items.clear();
    for (Transform* c : self->children()) {
        RectTransform* rc = ComponentCast<RectTransform>(c);
        if (rc && rc->gameObject()->activeSelf() && !rc->gameObject()->isQueuedForDestroy())
            items.push_back(rc);
    }
    if (newestFirst) std::reverse(items.begin(), items.end());

    Rect area = self->rect();
    float innerWidth = area.width - paddingLeft - paddingRight;
    float total = paddingTop + paddingBottom;
    for (size_t i = 0; i < items.size(); ++i) total += items[i]->size().y + (i > 0 ? spacing : 0.0f);
    float slack = area.height - total;
    // With height 100, top and bottom padding 10 and two children of 20 spaced by 5, slack is 35
    // and a vertical part of 1 starts the block at 27.5.
    float y = paddingTop + slack * 0.5f * static_cast<float>(VerticalPart(childAlignment));

    const Vector2 topLeft{0.0f, 1.0f};
    for (RectTransform* rc : items) {
        Vector2 size = rc->size();
        if (controlChildWidth) size.x = innerWidth;
        rc->SetAnchors(topLeft, topLeft);
        rc->SetSizeDelta(size);
        float x =
            paddingLeft + (innerWidth - size.x) * 0.5f * static_cast<float>(HorizontalPart(childAlignment));
        Vector2 pivot = rc->pivot();
        // The cursor counts down from the top while anchored y counts up, hence the minus sign. A
        // child 20 high with pivot 0.5 at y 10 lands at -20.
        rc->SetAnchoredPosition({x + pivot.x * size.x, -(y + (1.0f - pivot.y) * size.y)});
        y += size.y + spacing;
    }
}

void VerticalLayoutGroup::Reflect(FieldVisitor& v) {
    v.Field("spacing", spacing);
    v.Field("paddingLeft", paddingLeft);
    v.Field("paddingRight", paddingRight);
    v.Field("paddingTop", paddingTop);
    v.Field("paddingBottom", paddingBottom);
    v.Field("childAlignment", childAlignment);
    v.Field("newestFirst", newestFirst);
    v.Field("controlChildWidth", controlChildWidth);
}

}  // namespace engine
