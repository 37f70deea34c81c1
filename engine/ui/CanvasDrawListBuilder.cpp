/*
 * Flattens canvas trees into draw lists with one recursive walk that hands the accumulated alpha
 * down by value and brackets a masked subtree between a clip push and its pop. Overlay canvases
 * share a single list and a default UiSpace, while a world-space canvas gets its own list plus a
 * matrix that places it in the scene. Both paths meet in AppendCanvas.
 */
#include "engine/ui/CanvasDrawListBuilder.h"

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSpace.h"

namespace engine {
namespace {

void Walk(const GameObject* go, float alpha, const UiSpace& space, CanvasDrawList& out) {
    if (!go->activeSelf()) return;
    // Straight over the components: this runs for every node every frame.
    for (const auto& c : go->components())
        if (const FadeGroup* g = ComponentCast<const FadeGroup>(c.get()); g && g->enabled())
            alpha *= g->alpha();
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. This return comes before PushClip, so
    // it can't leave a clip open.
    if (alpha <= 0.0f) return;
    bool masks = false;
    for (const auto& c : go->components()) {
        if (const Graphic* g = ComponentCast<const Graphic>(c.get()); g && g->enabled())
            g->AppendDraw(out, space, alpha);
        if (const RectMask* m = ComponentCast<const RectMask>(c.get()); m && m->enabled()) masks = true;
    }
    const RectTransform* rect = masks ? ComponentCast<const RectTransform>(go->transform()) : nullptr;
    // Pushed after the object's own graphics, so the mask clips its children but not itself.
    if (rect) out.PushClip(rect->worldRect());
    for (Transform* c : go->transform()->children()) Walk(c->gameObject(), alpha, space, out);
    if (rect) out.PopClip();
}

}  // namespace

CanvasDrawListBuilder& CanvasDrawListBuilder::instance() {
    static CanvasDrawListBuilder builder;
    return builder;
}

void CanvasDrawListBuilder::Build(const Scene& scene, CanvasDrawList& out) {
    out.Clear();
    std::vector<Canvas*> canvases;
    Canvas::ActiveCanvases(scene, canvases);
    const UiSpace overlay;
    for (const Canvas* c : canvases) AppendCanvas(*c, overlay, out);
}

void CanvasDrawListBuilder::BuildWorld(const Canvas& canvas, CanvasDrawList& out) {
    out.Clear();
    AppendCanvas(canvas, UiSpace(canvas.transform(), canvas.pixelsPerUnit()), out);
}

void CanvasDrawListBuilder::AppendCanvas(const Canvas& canvas, const UiSpace& space, CanvasDrawList& out) {
    const GameObject* root = canvas.gameObject();
    // Walk checks activeSelf from this object down, so a switched off parent above the canvas has
    // to be caught here.
    if (!root || !root->activeInHierarchy()) return;
    Walk(root, 1.0f, space, out);
}

void CanvasDrawListBuilder::BuildOverlay(Scene& scene, CanvasDrawList& out) {
    Build(scene, out);
}

void CanvasDrawListBuilder::BuildWorldCanvases(Scene& scene, std::vector<WorldCanvasDraw>& out) {
    Canvas::WorldCanvases(scene, worldCanvases_);
    // Entries that survive the resize still hold the last frame's draws; BuildWorld clears each
    // before filling it.
    out.resize(worldCanvases_.size());
    for (size_t i = 0; i < worldCanvases_.size(); ++i) {
        const Canvas& c = *worldCanvases_[i];
        BuildWorld(c, out[i].list);
        // At 100 pixels per unit, a list length of 250 becomes 2.5 canvas units.
        const Transform* t = c.transform();
        // The list is in canvas units × pixels per unit: scale back down to the canvas's units.
        out[i].model = Matrix4::TRS(t->position(), t->rotation(), t->lossyScale() / c.pixelsPerUnit());
    }
}

}  // namespace engine
