/*
 * Translates a UI draw list into a canvas draw list. Convert empties the output, copies the clip
 * rectangles, then walks the commands in order, using each one's kind and index to pick a quad,
 * text or mesh. Quads and texts pass through ToQuad and ToText, while meshes are built in place.
 */
#include "engine/render/UiCanvasBridge.h"

namespace engine {
namespace {

CanvasCorners CornersFrom(const UiCorners& c) {
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

CanvasQuad UiCanvasBridge::ToQuad(const UiQuad& q) {
    CanvasQuad out;
    out.corners = CornersFrom(q.corners);
    out.texture = q.sprite;
    out.color = q.color;
    out.preserveAspect = q.preserveAspect;
    // Fill settings are copied only for filled images; for other types the CanvasQuad keeps its
    // default fill fields, whatever fillAmount the UiQuad holds.
    if (q.type == ImageType::Filled) {
        switch (q.fillMethod) {
            case ImageFillMethod::Horizontal:
                out.fill = FillMethod::Horizontal;
                break;
            case ImageFillMethod::Vertical:
                out.fill = FillMethod::Vertical;
                break;
            case ImageFillMethod::Radial360:
                out.fill = FillMethod::Radial360;
                break;
        }
        out.fillAmount = q.fillAmount;
        out.fillOrigin = q.fillOrigin;
        out.fillClockwise = q.fillClockwise;
    }
    return out;
}

CanvasText UiCanvasBridge::ToText(const UiText& t) {
    CanvasText out;
    out.corners = CornersFrom(t.corners);
    out.text = t.text;
    out.style.fontSize = t.fontSize;
    out.style.scale = t.scale;
    out.style.color = t.color;
    // Both enumerations list the nine places in the same order.
    out.style.alignment = static_cast<TextAnchor>(static_cast<uint8_t>(t.alignment));
    out.style.lineSpacing = t.lineSpacing;
    out.style.richText = t.richText;
    out.style.wrap = true;
    return out;
}

void UiCanvasBridge::Convert(const UiDrawList& in, CanvasDrawList& out) {
    out.Clear();
    // Clips go in first and in the same order, so a command's clip number picks the same rectangle
    // in both lists: clip 2 is the third one added.
    for (const Rect& r : in.clips()) out.AddClip(r);
    for (const UiDrawList::Command& c : in.commands()) {
        out.SetClip(c.clip);
        switch (c.kind) {
            case UiDrawList::Kind::Quad:
                out.AddQuad(ToQuad(in.quads()[c.index]));
                break;
            case UiDrawList::Kind::Text:
                out.AddText(ToText(in.texts()[c.index]));
                break;
            case UiDrawList::Kind::Mesh: {
                const UiMesh& m = in.meshes()[c.index];
                CanvasMesh mesh;
                mesh.vertices.reserve(m.vertices.size());
                for (const UiVertex& v : m.vertices) mesh.vertices.push_back({v.position, v.color, v.uv});
                // Indices copy unchanged because the loop above keeps the vertex order: index 5
                // still names the sixth vertex.
                mesh.indices = m.indices;
                mesh.texture = m.sprite;
                out.AddMesh(std::move(mesh));
                break;
            }
        }
    }
    out.SetClip(-1);
}

}  // namespace engine
