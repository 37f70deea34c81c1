#pragma once
#include <array>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/scene/Transform.h"

namespace engine {

class GameObject;

// Four corners of a rectangle on screen, in pixels: bottom-left, top-left, top-right, bottom-right.
using UiCorners = std::array<Vector2, 4>;

// The transform of a UI node: a rectangle placed in its parent's rectangle by anchors (fractions of
// the parent, 0…1), a pivot (fraction of itself), an anchored position (the pivot relative to the
// anchors' reference point) and a size delta:
//   size = parent size × (anchorMax − anchorMin) + sizeDelta.
// The transform's local position is kept equal to the pivot's place relative to the parent's pivot,
// so position() is the pivot in screen pixels, and setting a position (or a local position) moves
// the anchored position to match.
class RectTransform : public Transform {
    ENGINE_COMPONENT(RectTransform)
public:
    enum class Axis { Horizontal, Vertical };

    // The object's rectangle, made if it still has a plain transform.
    static RectTransform* Ensure(GameObject* go);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    // Lower-left and upper-right corners relative to the anchors' corners.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Changes the size delta so that the size along the axis becomes `size`.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space: its origin is the pivot.
    Rect rect() const { return rect_; }
    Vector2 size() const { return rect_.size(); }
    // Corners in screen pixels, cached until this transform, an ancestor or the rectangle changes.
    const UiCorners& worldCorners() const;
    // Screen-space bounds of the corners and their centre.
    Rect worldRect() const;
    Vector2 worldCenter() const;

    // Recomputes the rectangle and the local position from the parent's rectangle, and the
    // children's when this rectangle changed.
    void Relayout();

    void Reflect(FieldVisitor& v) override;

protected:
    void OnTransformChanged() override;
    // An ancestor's move only moves the corners. Corners are kept only while this transform is clean,
    // and the first move after that always reaches it, so a still-marked rectangle need not be told.
    bool ActsOnAncestorMoves() const override { return false; }

private:
    Rect ParentRect() const;
    Rect ComputeRect(const Rect& parent) const;
    Vector2 AnchorReference(const Rect& parent) const;
    void RelayoutChildren();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};

    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    Vector3 syncedLocal_;                    // the local position last derived from the anchored position
    const Transform* lastParent_ = nullptr;  // compared only, never followed
    bool writing_ = false;
    mutable bool cornersValid_ = false;
    mutable UiCorners corners_{};
};

}  // namespace engine
