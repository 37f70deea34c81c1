#include "engine/ui/UiCanvasPass.h"

#include <memory>

#include "engine/render/RenderSync.h"
#include "engine/render/UiCanvasBridge.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawListBuilder.h"

namespace engine {

void UiCanvasPass::Install(Scene& scene) {
    RenderSync& sync = scene.Service<RenderSync>();
    if (sync.hasCanvasPass()) return;
    // Owned by the sync's callback, so it lives exactly as long as the sync that calls it.
    auto pass = std::make_shared<UiCanvasPass>(scene);
    sync.SetCanvasPass([pass](RenderWorld& world) { pass->Draw(world); });
}

void UiCanvasPass::Draw(RenderWorld& world) {
    CanvasDrawListBuilder::Build(scene_, ui_);
    UiCanvasBridge::Convert(ui_, world.canvas());
    DrawWorldCanvases(world);
}

void UiCanvasPass::DrawWorldCanvases(RenderWorld& world) {
    Canvas::WorldCanvases(scene_, worldCanvasScratch_);
    auto& out = world.worldCanvases();
    out.resize(worldCanvasScratch_.size());
    for (size_t i = 0; i < worldCanvasScratch_.size(); ++i) {
        const Canvas& c = *worldCanvasScratch_[i];
        CanvasDrawListBuilder::BuildWorld(c, worldUi_);
        UiCanvasBridge::Convert(worldUi_, out[i].list);
        const Transform* t = c.transform();
        // The list is in canvas units × pixels per unit: scale back down to the canvas's units.
        out[i].model = Matrix4::TRS(t->position(), t->rotation(), t->lossyScale() / c.pixelsPerUnit());
    }
}

}  // namespace engine
