#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/ImageFill.h"
#include "engine/text/RichTextRun.h"
#include "engine/text/TextStyle.h"

namespace engine {

// Four corners of a screen rectangle in pixels (origin bottom left, y up), in the order
// bottom-left, top-left, top-right, bottom-right. They may describe a rotated or scaled rectangle.
using CanvasCorners = std::array<Vector2, 4>;

CanvasCorners CornersOf(Rect r);

// A textured (or white) rectangle of the overlay.
struct CanvasQuad {
    CanvasCorners corners{};
    std::string texture;  // image (a sprite's resource path); empty draws plain colour
    // The graphic's material: the image drawn when the quad has no texture of its own.
    std::string material;
    Rect uv{0, 0, 1, 1};
    Color color = Color::white();
    ImageType type = ImageType::Simple;  // Filled: cut by the fill below
    ImageFillMethod fillMethod = ImageFillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;  // see ImageFillMethod
    bool fillClockwise = true;
    // Shrinks the drawn rectangle to the image's own width-to-height ratio, centred in the
    // corners (needs the image's size; see CanvasGeometry::SetImageSizeLookup).
    bool preserveAspect = false;
    // Nine-slice: border widths on screen (pixels) and in the texture (fractions of uv), each
    // ordered left, bottom, right, top. Borders stay unstretched; the centre stretches.
    bool sliced = false;
    std::array<float, 4> borderPixels{};
    std::array<float, 4> borderUv{};
    uint64_t sourceId = 0;  // instance id of the graphic that made it (0: none)
};

// A text laid out inside a rectangle. The markup has been applied once, by whoever wrote the
// text: the renderer lays out `runs` (sizes in the list's pixels, colours with every alpha
// applied) and reads only the style's alignment, wrapping, line spacing and fontSize × scale
// (the height of lines without characters).
struct CanvasText {
    CanvasCorners corners{};
    std::string text;  // as written, markup included (for inspection)
    std::vector<RichTextRun> runs;
    TextStyle style;
    uint64_t sourceId = 0;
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
    std::string material;  // drawn as the image when there is no texture, as for quads
    uint64_t sourceId = 0;
};

// What the overlay (or one world-space canvas) draws this frame, in painter's order (later items
// on top). The UI clears and refills it each frame and the renderer draws it after the 3D
// view. Positions are pixels of the list's space: the screen for the overlay, a world-space
// canvas's own plane for that canvas.
class CanvasDrawList {
public:
    enum class Kind : uint8_t { Quad, Text, Mesh };
    struct Command {
        Kind kind;
        uint32_t index;     // into quads(), texts() or meshes()
        int32_t clip = -1;  // into clips(): drawn only inside that screen rectangle; -1 unclipped
    };

    void Clear();
    // Clips what is added from now on to `screen` (screen pixels), within any clip already in
    // force, until the matching PopClip.
    void PushClip(Rect screen);
    void PopClip();
    CanvasQuad& AddQuad(CanvasQuad q);
    CanvasText& AddText(CanvasText t);
    CanvasMesh& AddMesh(CanvasMesh m);

    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<CanvasQuad>& quads() const { return quads_; }
    const std::vector<CanvasText>& texts() const { return texts_; }
    const std::vector<CanvasMesh>& meshes() const { return meshes_; }
    const std::vector<Rect>& clips() const { return clips_; }
    bool empty() const { return commands_.empty(); }
    size_t size() const { return commands_.size(); }

private:
    int32_t clip() const { return clipStack_.empty() ? -1 : clipStack_.back(); }

    std::vector<Command> commands_;
    std::vector<CanvasQuad> quads_;
    std::vector<CanvasText> texts_;
    std::vector<CanvasMesh> meshes_;
    std::vector<Rect> clips_;
    std::vector<int32_t> clipStack_;  // the clips in force, innermost last
};

}  // namespace engine
