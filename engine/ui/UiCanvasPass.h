#pragma once
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class RenderWorld;
class Scene;

// Draws a scene's canvases into its RenderSync's world on each sync with the canvas switched on:
// the overlay's list, and each world-space canvas's with the pose that places it in the 3D view.
// The render world sits below the interface and knows nothing of canvases; the interface hands
// it this pass.
class UiCanvasPass {
public:
    // Gives the scene's RenderSync its canvas pass, once; every canvas calls it as it wakes.
    static void Install(Scene& scene);

    explicit UiCanvasPass(Scene& scene) : scene_(scene) {}
    void Draw(RenderWorld& world);

private:
    void DrawWorldCanvases(RenderWorld& world);

    Scene& scene_;
    UiDrawList ui_;
    UiDrawList worldUi_;
    std::vector<Canvas*> worldCanvasScratch_;
};

}  // namespace engine
