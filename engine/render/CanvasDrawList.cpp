#include "engine/render/CanvasDrawList.h"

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
    clip_ = -1;
}

int32_t CanvasDrawList::AddClip(Rect screen) {
    clips_.push_back(screen);
    return static_cast<int32_t>(clips_.size() - 1);
}

CanvasQuad& CanvasDrawList::AddQuad(const CanvasQuad& q) {
    commands_.push_back({Kind::Quad, static_cast<uint32_t>(quads_.size()), clip_});
    return quads_.emplace_back(q);
}

CanvasText& CanvasDrawList::AddText(const CanvasText& t) {
    commands_.push_back({Kind::Text, static_cast<uint32_t>(texts_.size()), clip_});
    return texts_.emplace_back(t);
}

CanvasMesh& CanvasDrawList::AddMesh(CanvasMesh m) {
    commands_.push_back({Kind::Mesh, static_cast<uint32_t>(meshes_.size()), clip_});
    return meshes_.emplace_back(std::move(m));
}

}  // namespace engine
