#pragma once
#include <vector>

#include "engine/render/CanvasDrawList.h"
#include "engine/render/RenderWorld.h"

namespace engine {

class Scene;

// What writes the canvases' draw lists each frame (the UI, which sits above the renderer and
// is known to it only through this). RenderSync asks it once per frame while a window draws.
class CanvasSource {
public:
    virtual ~CanvasSource() = default;
    // Clears `out` and fills it with the scene's screen overlay, in screen pixels.
    virtual void BuildOverlay(Scene& scene, CanvasDrawList& out) = 0;
    // Resizes `out` to the scene's world-space canvases and fills each with its list and pose.
    virtual void BuildWorldCanvases(Scene& scene, std::vector<WorldCanvasDraw>& out) = 0;
};

}  // namespace engine
