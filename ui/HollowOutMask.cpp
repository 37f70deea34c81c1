/*
 * Cuts a rectangular hole in an overlay around a target element and keeps it there as the element
 * moves. Each Update, and each change of target, sets _canRefresh and runs RefreshView, which
 * measures the target and its shown children in the overlay's space and stores the box in
 * _targetMin and _targetMax. PopulateMesh turns that box into geometry, while
 * IsRaycastLocationValid works from _target itself and not from the stored box.
 */
#include "ui/HollowOutMask.h"

#include <algorithm>
#include <limits>

#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace ironlane {

namespace {

// With lo starting at +infinity and hi at -infinity, the first corner sets both and later ones can
// only widen the box. A rotated element therefore gets the upright box around its corners.
void Grow(const engine::Transform& space, const engine::RectTransform& rt, engine::Vector3& lo,
          engine::Vector3& hi) {
    for (engine::Vector2 c : rt.worldCorners()) {
        engine::Vector3 p = space.InverseTransformPoint(engine::Vector3{c.x, c.y, 0.0f});
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
}

void GrowTree(const engine::Transform& space, const engine::Transform& t, engine::Vector3& lo,
              engine::Vector3& hi, bool& any) {
    // A switched-off element ends the walk for its whole branch, so nothing below it widens the
    // hole.
    if (!t.gameObject()->activeInHierarchy()) return;
    if (auto* rt = engine::ComponentCast<const engine::RectTransform>(&t)) {
        Grow(space, *rt, lo, hi);
        any = true;
    }
    for (const engine::Transform* c : t.children()) GrowTree(space, *c, lo, hi, any);
}

}  // namespace

void HollowOutMask::Awake() {
    CustomMeshGraphic::Awake();
    _cacheTrans = rectTransform();
}

void HollowOutMask::Update() {
    _canRefresh = true;
    RefreshView();
}

void HollowOutMask::SetTarget(engine::RectTransform* target) {
    _target = target;
    _canRefresh = true;
    RefreshView();
}

bool HollowOutMask::HasHole() const {
    return !(_targetMin == engine::Vector3{} && _targetMax == engine::Vector3{});
}

void HollowOutMask::RefreshView() {
    if (!_canRefresh) return;
    _canRefresh = false;
    const engine::Transform* space = _cacheTrans ? _cacheTrans : transform();
    if (!_target) {
        SetTarget(engine::Vector3{}, engine::Vector3{});
        return;
    }
    // The bounds of the element and its shown children, in the overlay's own space; an element
    // that is switched off has no bounds, and so no hole.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    engine::Vector3 lo{kInf, kInf, kInf};
    engine::Vector3 hi{-kInf, -kInf, -kInf};
    bool any = false;
    GrowTree(*space, *_target, lo, hi, any);
    // Without this the infinities would be stored as corners and HasHole would report a hole.
    if (!any) lo = hi = engine::Vector3{};
    SetTarget(lo, hi);
}

void HollowOutMask::SetTarget(engine::Vector3 min, engine::Vector3 max) {
    if (min == _targetMin && max == _targetMax) return;
    _targetMin = min;
    _targetMax = max;
    // The mesh is built afresh each time the canvas is drawn, so the new corners show next draw.
}

void HollowOutMask::PopulateMesh(Mesh& mesh) const {
    const engine::RectTransform* rt = _cacheTrans ? _cacheTrans : rectTransform();
    if (!rt) return;
    engine::Rect r = rt->rect();
    const engine::Color c = color();
    if (!HasHole()) {
        mesh.AddQuad(r.min(), r.max(), c);
        return;
    }
    const float w = r.width, h = r.height;
    const engine::Vector2 pv = rt->pivot();
    // Local coordinates have their origin at the pivot: a 200 by 100 overlay with pivot (0.5, 0.5)
    // runs from (-100, 50) at top left to (100, -50) at bottom right.
    const engine::Vector2 outer[4] = {
        {-pv.x * w, (1 - pv.y) * h},       // top left
        {(1 - pv.x) * w, (1 - pv.y) * h},  // top right
        {(1 - pv.x) * w, -pv.y * h},       // bottom right
        {-pv.x * w, -pv.y * h},            // bottom left
    };
    const engine::Vector2 inner[4] = {
        {_targetMin.x, _targetMax.y},
        {_targetMax.x, _targetMax.y},
        {_targetMax.x, _targetMin.y},
        {_targetMin.x, _targetMin.y},
    };
    // Indices start after the vertices already in the mesh: outer corners are base + 0 to 3, inner
    // ones base + 4 to 7.
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (engine::Vector2 p : outer) mesh.vertices.push_back({p, c, {0, 0}});
    for (engine::Vector2 p : inner) mesh.vertices.push_back({p, c, {0, 0}});
    // Two triangles per side, in the order top, right, bottom, left. Both corner lists must keep
    // the same order, since outer corner i pairs with inner corner i + 4.
    static constexpr uint32_t kTriangles[] = {4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6,
                                              6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4};
    for (uint32_t i : kTriangles) mesh.indices.push_back(base + i);
}

bool HollowOutMask::IsRaycastLocationValid(engine::Vector2 screenPoint) const {
    if (!_target) return true;
    return !engine::RectTransformUtility::RectangleContainsScreenPoint(*_target, screenPoint);
}

void HollowOutMask::Reflect(engine::FieldVisitor& v) {
    CustomMeshGraphic::Reflect(v);
    v.Ref("_target", _target);
    v.Field("_targetMin", _targetMin);
    v.Field("_targetMax", _targetMax);
    v.Field("_canRefresh", _canRefresh);
    v.Ref("_cacheTrans", _cacheTrans);
}

}  // namespace ironlane
