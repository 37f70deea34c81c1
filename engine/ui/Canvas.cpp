#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"

namespace engine {

float Canvas::scaleFactor() {
    return static_cast<float>(Screen::width()) / kReferenceWidth;
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void Canvas::Refresh() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float s = scaleFactor();
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    Vector3 scale{s, s, s};
    Vector3 old = rt->localScale();
    if (old.x != scale.x || old.y != scale.y || old.z != scale.z) rt->SetLocalScale(scale);
    rt->SetAnchors(Vector2::zero(), Vector2::zero());
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({w / s, h / s});
    // At the top level the anchored position is the position: the screen's centre.
    rt->SetAnchoredPosition({w * 0.5f, h * 0.5f});
}

void Canvas::ActiveCanvases(const Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    for (GameObject* root : scene.roots()) {
        if (!root->activeSelf() || root->isQueuedForDestroy()) continue;
        for (Canvas* c : root->GetComponents<Canvas>()) {
            if (!c->enabled()) continue;
            c->Refresh();
            out.push_back(c);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; });
}

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
    Refresh();
}

void Canvas::OnEnable() {
    Refresh();
}

void Canvas::Reflect(FieldVisitor& v) {
    v.Field("sortingOrder", sortingOrder_);
}

}  // namespace engine
