#pragma once

namespace engine {

class CanvasDrawList;
class LocalAdProvider;

// The local provider's "video" on screen: while it plays, a full-screen card with the seconds
// left, above everything else of the canvas.
class AdOverlay {
public:
    static void Draw(const LocalAdProvider& provider, CanvasDrawList& canvas);
};

}  // namespace engine
