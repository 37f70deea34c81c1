/*
 * Converts a subclass's local mesh into a canvas mesh: PopulateMesh fills it, then positions go
 * through the UiSpace and colours take the tint and alpha. Nothing is built when the alpha is
 * zero.
 */
#include "engine/ui/CustomMeshGraphic.h"

#include "engine/ui/UiSpace.h"

namespace engine {

// Indices start after the vertices already present: a second quad has base 4 and adds 4, 5, 6 and
// 4, 6, 7.
void CustomMeshGraphic::Mesh::AddQuad(Vector2 min, Vector2 max, Color color) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{min.x, min.y}, color, {0, 0}});
    vertices.push_back({{min.x, max.y}, color, {0, 1}});
    vertices.push_back({{max.x, max.y}, color, {1, 1}});
    vertices.push_back({{max.x, min.y}, color, {1, 0}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

bool CustomMeshGraphic::IsRaycastLocationValid(Vector2 screenPoint) const {
    (void)screenPoint;
    return true;
}

void CustomMeshGraphic::AppendDraw(CanvasDrawList& out, const UiSpace& space, float groupAlpha) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    float alpha = markAlpha() * groupAlpha;
    if (alpha <= 0.0f) return;
    Mesh local;
    PopulateMesh(local);
    if (local.indices.empty()) return;
    CanvasMesh m;
    m.vertices.reserve(local.vertices.size());
    for (const CanvasVertex& v : local.vertices) {
        Color c = v.color * tint();
        c.a *= alpha;
        m.vertices.push_back({space.Point(*rt, v.position), c, v.uv});
    }
    // The vertices were converted one for one in the same order, so the local indices still fit.
    m.indices = std::move(local.indices);
    m.material = material();
    m.sourceId = instanceId();
    out.AddMesh(std::move(m));
}

}  // namespace engine
