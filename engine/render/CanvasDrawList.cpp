/*
 * Records canvas items as commands in call order, each holding an index into the list of its kind
 * and the clip in force when it was added.
 */
#include "engine/render/CanvasDrawList.h"

#include <algorithm>

namespace engine {

CanvasCorners CornersOf(Rect r) {
    return {Vector2{r.xMin(), r.yMin()}, Vector2{r.xMin(), r.yMax()}, Vector2{r.xMax(), r.yMax()},
            Vector2{r.xMax(), r.yMin()}};
}

void CanvasDrawList::Clear() {
    commands_.clear();
    quads_.clear();
    texts_.clear();
    meshes_.clear();
    clips_.clear();
    clipStack_.clear();
}

void CanvasDrawList::PushClip(Rect screen) {
    if (!clipStack_.empty()) {
        const Rect& outer = clips_[size_t(clipStack_.back())];
        const float x0 = std::max(outer.xMin(), screen.xMin()), y0 = std::max(outer.yMin(), screen.yMin());
        const float x1 = std::min(outer.xMax(), screen.xMax()), y1 = std::min(outer.yMax(), screen.yMax());
        // Clips that do not meet become empty, not negative: 0 to 100 against 150 to 200 gives a
        // width of max(0, 100 - 150) = 0.
        screen = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    clipStack_.push_back(static_cast<int32_t>(clips_.size()));
    clips_.push_back(screen);
}

void CanvasDrawList::PopClip() {
    // The rectangle stays in clips_, because earlier commands still refer to it by index.
    if (!clipStack_.empty()) clipStack_.pop_back();
}

CanvasQuad& CanvasDrawList::AddQuad(CanvasQuad q) {
    commands_.push_back({Kind::Quad, static_cast<uint32_t>(quads_.size()), clip()});
    // The returned reference holds until the next AddQuad or Clear, as growth may move the
    // elements.
    return quads_.emplace_back(std::move(q));
}

CanvasText& CanvasDrawList::AddText(CanvasText t) {
    commands_.push_back({Kind::Text, static_cast<uint32_t>(texts_.size()), clip()});
    return texts_.emplace_back(std::move(t));
}

CanvasMesh& CanvasDrawList::AddMesh(CanvasMesh m) {
    commands_.push_back({Kind::Mesh, static_cast<uint32_t>(meshes_.size()), clip()});
    return meshes_.emplace_back(std::move(m));
}

}  // namespace engine
