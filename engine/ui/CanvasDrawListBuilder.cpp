#include "engine/ui/CanvasDrawListBuilder.h"

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void Walk(const GameObject* go, float alpha, UiDrawList& out) {
    if (!go->activeSelf()) return;
    // Straight over the components: this runs for every node every frame.
    for (const auto& c : go->components())
        if (auto* g = dynamic_cast<const FadeGroup*>(c.get()); g && g->enabled()) alpha *= g->alpha();
    if (alpha <= 0.0f) return;
    bool masks = false;
    for (const auto& c : go->components()) {
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->enabled()) g->AppendDraw(out, alpha);
        if (auto* m = dynamic_cast<const RectMask*>(c.get()); m && m->enabled()) masks = true;
    }
    const auto* rect = masks ? dynamic_cast<const RectTransform*>(go->transform()) : nullptr;
    if (rect) out.PushClip(rect->worldRect());
    for (Transform* c : go->transform()->children()) Walk(c->gameObject(), alpha, out);
    if (rect) out.PopClip();
}

}  // namespace

void CanvasDrawListBuilder::Build(const Scene& scene, UiDrawList& out) {
    out.Clear();
    out.SetSpace(UiSpace());
    std::vector<Canvas*> canvases;
    Canvas::ActiveCanvases(scene, canvases);
    for (const Canvas* c : canvases) AppendCanvas(*c, out);
}

void CanvasDrawListBuilder::BuildWorld(const Canvas& canvas, UiDrawList& out) {
    out.Clear();
    out.SetSpace(UiSpace(canvas.transform(), canvas.pixelsPerUnit()));
    AppendCanvas(canvas, out);
}

void CanvasDrawListBuilder::AppendCanvas(const Canvas& canvas, UiDrawList& out) {
    const GameObject* root = canvas.gameObject();
    if (!root || !root->activeInHierarchy()) return;
    Walk(root, 1.0f, out);
}

}  // namespace engine
