/*
 * Keeps the anchored layout values, the rectangle computed from them and the base transform's
 * local position in step. Setters end in Relayout, which writes the local position; moves made
 * from outside arrive in OnTransformChanged, which rewrites the anchored position instead, and
 * writing_ tells the two directions apart. A changed rectangle is passed down to the children,
 * while screen corners are rebuilt only when asked for.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// Change detection must be exact: the vector types compare with a tolerance.
bool Same(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
}  // namespace

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (!go) return nullptr;
    if (RectTransform* rt = ComponentCast<RectTransform>(go->transform())) return rt;
    return go->ReplaceTransform<RectTransform>();
}

Rect RectTransform::ParentRect() const {
    if (const RectTransform* p = ComponentCast<const RectTransform>(parent())) return p->rect_;
    return {};
}

Rect RectTransform::ComputeRect(const Rect& parent) const {
    // A parent 200 wide with anchors 0 and 1 and a delta of -20 gives a width of 180; a pivot of
    // 0.5 then puts the left edge at -90.
    Vector2 size{parent.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
                 parent.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // The pivot fraction picks a point between the anchors: with anchors 0 and 1 and a pivot of
    // 0.25 it lies a quarter of the way across the parent.
    Vector2 a{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
              anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return parent.min() + Vector2::Scale(parent.size(), a);
}

void RectTransform::Relayout() {
    Rect parent = ParentRect();
    Rect next = ComputeRect(parent);
    bool rectChanged = !(next == rect_);
    rect_ = next;
    cornersValid_ = false;
    lastParent_ = this->parent();
    Vector2 ref = AnchorReference(parent);
    Vector3 current = localPosition();
    Vector3 wanted{ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, current.z};
    // Recorded even when no write follows, so a later notification does not take this position for
    // an outside move.
    syncedLocal_ = wanted;
    if (!Same(current, wanted)) {
        // The flag makes OnTransformChanged return early for this write, so the anchored position
        // is not derived back from its own result.
        writing_ = true;
        SetLocalPosition(wanted);
        writing_ = false;
    }
    // Children read rect_ through ParentRect, so it must be stored before this call. An unchanged
    // rectangle leaves their layout as it was, which ends the recursion.
    if (rectChanged) RelayoutChildren();
}

void RectTransform::RelayoutChildren() {
    for (Transform* c : children())
        if (RectTransform* rc = ComponentCast<RectTransform>(c)) rc->Relayout();
}

void RectTransform::OnTransformChanged() {
    cornersValid_ = false;
    if (writing_) return;
    Vector3 local = localPosition();
    if (parent() != lastParent_) {
        // Re-parented (or just made): the local position is what the move kept; the anchored
        // position follows it in the new parent's rectangle.
        lastParent_ = parent();
        Rect p = ParentRect();
        Rect next = ComputeRect(p);
        bool rectChanged = !(next == rect_);
        rect_ = next;
        Vector2 ref = AnchorReference(p);
        // The inverse of Relayout's sum: a reference of 100 and a local position of 130 give 30.
        anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
        syncedLocal_ = local;
        if (rectChanged) RelayoutChildren();
        return;
    }
    // When the position is still the one last derived, the anchored position is left alone;
    // recomputing it by subtraction could shift it by rounding.
    if (!Same(local, syncedLocal_)) {
        Vector2 ref = AnchorReference(ParentRect());
        anchoredPosition_ = {local.x - ref.x, local.y - ref.y};
        syncedLocal_ = local;
    }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (Same(v, anchorMin_)) return;
    anchorMin_ = v;
    Relayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (Same(v, anchorMax_)) return;
    anchorMax_ = v;
    Relayout();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (Same(min, anchorMin_) && Same(max, anchorMax_)) return;
    // Both anchors are stored before the single Relayout, so children never see a layout with one
    // old and one new anchor.
    anchorMin_ = min;
    anchorMax_ = max;
    Relayout();
}
void RectTransform::SetPivot(Vector2 v) {
    if (Same(v, pivot_)) return;
    pivot_ = v;
    Relayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (Same(v, anchoredPosition_)) return;
    anchoredPosition_ = v;
    Relayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (Same(v, sizeDelta_)) return;
    sizeDelta_ = v;
    Relayout();
}

Vector2 RectTransform::offsetMin() const {
    // An anchored position of 10 with delta 100 and pivot 0.5 gives offsets of -40 and 60.
    return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}
void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves one corner and keeps the other: from offsets -40 and 60 with pivot 0.5, setting -20
    // makes d 20, the delta 80 and the position 20, so offsetMax stays 60.
    Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += Vector2::Scale(d, Vector2::one() - pivot_);
    Relayout();
}
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Vector2::Scale(d, pivot_);
    Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect p = ParentRect();
    // Solves ComputeRect for the delta: in a parent 200 wide with anchors 0.25 and 0.75, a size of
    // 150 needs a delta of 50. The other axis keeps its value.
    Vector2 sd = sizeDelta_;
    if (axis == Axis::Horizontal)
        sd.x = size - p.width * (anchorMax_.x - anchorMin_.x);
    else
        sd.y = size - p.height * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(sd);
}

const UiCorners& RectTransform::worldCorners() const {
    if (!cornersValid_) {
        const Rect& r = rect_;
        const Vector2 local[4] = {
            {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        for (int i = 0; i < 4; ++i) {
            Vector3 w = TransformPoint(Vector3{local[i].x, local[i].y, 0.0f});
            corners_[static_cast<size_t>(i)] = {w.x, w.y};
        }
        cornersValid_ = true;
    }
    return corners_;
}

Rect RectTransform::worldRect() const {
    const UiCorners& c = worldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    // All four corners are compared because rotation or a negative scale can make any of them the
    // extreme one.
    for (const Vector2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 RectTransform::worldCenter() const {
    const UiCorners& c = worldCorners();
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre even when the
    // rectangle is rotated.
    return (c[0] + c[2]) * 0.5f;
}

void RectTransform::Reflect(FieldVisitor& v) {
    // The local position is derived from the anchored position, so it is not stored.
    Quaternion rotation = localRotation();
    Vector3 scale = localScale();
    v.Field("localRotation", rotation);
    v.Field("localScale", scale);
    v.Field("anchorMin", anchorMin_);
    v.Field("anchorMax", anchorMax_);
    v.Field("pivot", pivot_);
    v.Field("anchoredPosition", anchoredPosition_);
    v.Field("sizeDelta", sizeDelta_);
    SetLocalRotation(rotation);
    SetLocalScale(scale);
    // The visitor may have changed the fields without the setters, so one Relayout at the end
    // brings the rectangle and local position in line.
    Relayout();
}

}  // namespace engine
