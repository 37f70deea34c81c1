#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/TextStyle.h"

namespace engine {

// How an image is partly drawn by its fill amount.
enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };

// Four corners of a screen rectangle in pixels (origin bottom left, y up), in the order
// bottom-left, top-left, top-right, bottom-right. They may describe a rotated or scaled rectangle.
using CanvasCorners = std::array<Vector2, 4>;

CanvasCorners CornersOf(Rect r);

// A textured (or white) rectangle of the overlay.
struct CanvasQuad {
    CanvasCorners corners{};
    std::string texture;  // image file path; empty draws plain colour
    Rect uv{0, 0, 1, 1};
    Color color = Color::white();
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right,
    // 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Shrinks the drawn rectangle to the image's own width-to-height ratio, centred in the
    // corners (needs the image's size; see CanvasGeometry::SetImageSizeLookup).
    bool preserveAspect = false;
    // Nine-slice: border widths on screen (pixels) and in the texture (fractions of uv), each
    // ordered left, bottom, right, top. Borders stay unstretched; the centre stretches.
    bool sliced = false;
    std::array<float, 4> borderPixels{};
    std::array<float, 4> borderUv{};
};

// A run of text laid out inside a rectangle.
struct CanvasText {
    CanvasCorners corners{};
    std::string text;
    TextStyle style;
};

// A vertex of a free-form overlay mesh.
struct CanvasVertex {
    Vector2 position;  // pixels
    Color color = Color::white();
    Vector2 uv;
};

// A free-form overlay mesh: a triangle list (the tutorial's mask with its hole).
struct CanvasMesh {
    std::vector<CanvasVertex> vertices;
    std::vector<uint32_t> indices;
    std::string texture;
};

// What the overlay draws this frame, in painter's order. The UI clears and refills it each
// frame; the renderer draws it after the 3D view.
class CanvasDrawList {
public:
    enum class Kind : uint8_t { Quad, Text, Mesh };
    struct Command {
        Kind kind;
        uint32_t index;     // into quads(), texts() or meshes()
        int32_t clip = -1;  // into clips(): drawn only inside that screen rectangle; -1 unclipped
    };

    void Clear();
    // The item added next and after is clipped to clips()[clip] (-1: not clipped).
    int32_t AddClip(Rect screen);
    void SetClip(int32_t clip) { clip_ = clip; }
    CanvasQuad& AddQuad(const CanvasQuad& q);
    CanvasText& AddText(const CanvasText& t);
    CanvasMesh& AddMesh(CanvasMesh m);

    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<CanvasQuad>& quads() const { return quads_; }
    const std::vector<CanvasText>& texts() const { return texts_; }
    const std::vector<CanvasMesh>& meshes() const { return meshes_; }
    const std::vector<Rect>& clips() const { return clips_; }
    bool empty() const { return commands_.empty(); }

private:
    std::vector<Command> commands_;
    std::vector<CanvasQuad> quads_;
    std::vector<CanvasText> texts_;
    std::vector<CanvasMesh> meshes_;
    std::vector<Rect> clips_;
    int32_t clip_ = -1;
};

}  // namespace engine
