#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The world-space canvases of a scene that are enabled on active objects. They may sit at any
// depth, so they sign in and out instead of being searched for every frame.
class WorldCanvasList : public SceneService {
public:
    explicit WorldCanvasList(Scene&) {}
    std::vector<Canvas*> canvases;
};

}  // namespace

float Canvas::scaleFactor() {
    return static_cast<float>(Screen::width()) / kReferenceWidth;
}

RectTransform* Canvas::rectTransform() const {
    return ComponentCast<RectTransform>(transform());
}

void Canvas::Refresh() {
    RectTransform* rt = rectTransform();
    if (!rt || worldSpace()) return;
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
        for (const auto& component : root->components()) {
            Canvas* c = ComponentCast<Canvas>(component.get());
            if (!c || !c->enabled() || c->worldSpace()) continue;
            c->Refresh();
            out.push_back(c);
        }
    }
    // A stable insertion sort: a handful of canvases, and no buffer as stable_sort takes.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->sortingOrder_ < out[j - 1]->sortingOrder_; --j)
            std::swap(out[j], out[j - 1]);
}

void Canvas::WorldCanvases(Scene& scene, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : scene.Service<WorldCanvasList>().canvases)
        if (c->gameObject()->activeInHierarchy() && !c->gameObject()->isQueuedForDestroy()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; });
}

void Canvas::SetRenderMode(RenderMode mode) {
    // The overlay's fit to the screen means nothing in the world: a canvas taken into the world
    // starts at its own units.
    if (mode == RenderMode::WorldSpace && !worldSpace())
        if (RectTransform* rt = rectTransform()) rt->SetLocalScale(Vector3::one());
    renderMode_ = mode;
    UpdateRegistration();
    Refresh();
}

void Canvas::UpdateRegistration() {
    Scene* want = enabled() && worldSpace() && gameObject() && gameObject()->activeInHierarchy()
                      ? gameObject()->scene()
                      : nullptr;
    if (want == registeredIn_) return;
    if (registeredIn_) {
        auto& list = registeredIn_->Service<WorldCanvasList>().canvases;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    registeredIn_ = want;
    if (want) want->Service<WorldCanvasList>().canvases.push_back(this);
}

void Canvas::Awake() {
    RectTransform::Ensure(gameObject());
    Refresh();
}

void Canvas::OnEnable() {
    UpdateRegistration();
    Refresh();
}

void Canvas::OnDisable() {
    if (!registeredIn_) return;
    auto& list = registeredIn_->Service<WorldCanvasList>().canvases;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    registeredIn_ = nullptr;
}

void Canvas::Reflect(FieldVisitor& v) {
    v.Field("sortingOrder", sortingOrder_);
    v.Field("renderMode", renderMode_);
    v.Field("pixelsPerUnit", pixelsPerUnit_);
    SetPixelsPerUnit(pixelsPerUnit_);
}

}  // namespace engine
