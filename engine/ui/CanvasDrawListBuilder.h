#pragma once
#include <vector>

#include "engine/render/CanvasSource.h"

namespace engine {

class Canvas;
class Scene;
class UiSpace;

// Walks the canvases in painter's order — canvases by sorting order, then each tree depth first:
// an object's graphics, then its children in sibling order — and writes what they draw into the
// renderer's canvas draw list. Switched off objects and disabled graphics are skipped, fade
// groups multiply their alpha down the tree, and a subtree faded to nothing is skipped whole.
class CanvasDrawListBuilder : public CanvasSource {
public:
    // The builder a window hands to RenderSync (it keeps only scratch space between frames).
    static CanvasDrawListBuilder& instance();

    // Clears `out` and fills it with every active overlay canvas of the scene.
    static void Build(const Scene& scene, CanvasDrawList& out);
    // Appends one canvas, placed in `space`.
    static void AppendCanvas(const Canvas& canvas, const UiSpace& space, CanvasDrawList& out);
    // Clears `out` and fills it with one world-space canvas, in the canvas's own plane.
    static void BuildWorld(const Canvas& canvas, CanvasDrawList& out);

    void BuildOverlay(Scene& scene, CanvasDrawList& out) override;
    void BuildWorldCanvases(Scene& scene, std::vector<WorldCanvasDraw>& out) override;

private:
    std::vector<Canvas*> worldCanvases_;
};

}  // namespace engine
