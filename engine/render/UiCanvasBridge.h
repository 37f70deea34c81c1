#pragma once
#include "engine/render/CanvasDrawList.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// Turns the UI's draw list (what the canvases draw, GL-free) into the renderer's canvas list.
// Sprite paths stay resource paths: the renderer's texture resolver maps them to files.
class UiCanvasBridge {
public:
    // Clears `out` and fills it in the same painter's order.
    static void Convert(const UiDrawList& in, CanvasDrawList& out);
    static CanvasQuad ToQuad(const UiQuad& q);
    static CanvasText ToText(const UiText& t);
};

}  // namespace engine
