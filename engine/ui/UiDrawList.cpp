/*
 * Records draw items in one ordered command list that points into a separate array per kind:
 * adding quad, text, quad gives Quad 0, Text 0, Quad 1.
 */
#include "engine/ui/UiDrawList.h"

namespace engine {

void UiDrawList::Clear() {
    commands_.clear();
    quads_.clear();
    texts_.clear();
    meshes_.clear();
}

UiQuad& UiDrawList::AddQuad(UiQuad q) {
    commands_.push_back({Kind::Quad, static_cast<uint32_t>(quads_.size())});
    // The returned reference holds only until another quad is added or the list is cleared.
    return quads_.emplace_back(std::move(q));
}

UiText& UiDrawList::AddText(UiText t) {
    commands_.push_back({Kind::Text, static_cast<uint32_t>(texts_.size())});
    return texts_.emplace_back(std::move(t));
}

UiMesh& UiDrawList::AddMesh(UiMesh m) {
    commands_.push_back({Kind::Mesh, static_cast<uint32_t>(meshes_.size())});
    return meshes_.emplace_back(std::move(m));
}

}  // namespace engine
