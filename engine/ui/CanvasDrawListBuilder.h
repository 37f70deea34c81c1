#pragma once
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Scene;

// Walks the canvases in painter's order — canvases by sorting order, then each tree depth first:
// an object's graphics, then its children in sibling order — and writes what they draw. Switched
// off objects and disabled graphics are skipped, fade groups multiply their alpha down the tree,
// and a subtree faded to nothing is skipped whole.
class CanvasDrawListBuilder {
public:
    // Clears `out` and fills it with every active overlay canvas of the scene.
    static void Build(const Scene& scene, UiDrawList& out);
    // Appends one canvas, in the list's current space.
    static void AppendCanvas(const Canvas& canvas, UiDrawList& out);
    // Clears `out` and fills it with one world-space canvas, in the canvas's own plane.
    static void BuildWorld(const Canvas& canvas, UiDrawList& out);
};

}  // namespace engine
