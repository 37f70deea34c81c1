#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/CanvasDrawList.h"
#include "engine/text/TextRenderer.h"

namespace engine {

// A vertex of the overlay as the GPU reads it.
struct CanvasGpuVertex {
    enum Mode : uint8_t { kImage = 0, kGlyph = 1, kPlain = 2 };
    float x, y, u, v;
    uint8_t r, g, b, a;
    uint8_t mode;
    uint8_t pad[3];
};

// A run of triangles drawn with one image texture and one glyph atlas page bound. Plain-colour
// shapes fit in any batch, so only a change of image or atlas page starts a new one.
struct CanvasBatch {
    std::string_view texture;  // empty: no image in this batch
    int atlasPage = -1;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    int32_t clip = -1;  // a scissor rectangle (clipRect), or -1 for none
    Rect clipRect;
    // The batch's triangles as runs of one vertex mode each (CanvasGeometry::runs()).
    uint32_t firstRun = 0;
    uint32_t runCount = 0;
};

// Consecutive triangles of a batch that share a vertex mode: a renderer can draw each run with
// a program made for that mode alone (images only sample the image, glyphs the atlas, plain
// colour neither), which a software rasteriser pays per pixel otherwise.
struct CanvasRun {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint8_t mode = CanvasGpuVertex::kPlain;
};

// Turns the overlay's draw list into one vertex/index stream with as few batches as painter's
// order allows: fills (horizontal, vertical, radial), nine-slicing, rotated corners and text.
// Headless; the GL renderer uploads the result.
class CanvasGeometry {
public:
    // An image's size in pixels by its texture path; (0, 0) when unknown.
    using ImageSizeLookup = std::function<Vector2(std::string_view)>;

    // Where quads that preserve their image's aspect learn its size; without it they fill
    // their corners.
    void SetImageSizeLookup(ImageSizeLookup lookup) { imageSize_ = std::move(lookup); }
    void Build(const CanvasDrawList& list, TextRenderer* text);

    const std::vector<CanvasGpuVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<CanvasBatch>& batches() const { return batches_; }
    const std::vector<CanvasRun>& runs() const { return runs_; }

private:
    // Maps the quad's unit square (s, t) to screen pixels and texture coordinates.
    struct QuadFrame {
        Vector2 origin, ex, ey;  // screen position of (0, 0), and the edges along s and t
        Rect uv;
    };
    static void FitAspect(QuadFrame& f, Vector2 imagePixels, Rect uv);
    static const std::string& ImageOf(const std::string& texture, const std::string& material);
    void UseClip(const CanvasDrawList& list, int32_t clip);
    void UseTexture(std::string_view texture);
    void UseAtlasPage(int page);
    void AddQuad(const CanvasQuad& q);
    void AddText(const CanvasText& t, TextRenderer& text);
    void AddMesh(const CanvasMesh& m);
    // Emits the part (s0, t0)-(s1, t1) of the frame's unit square, textured with `uv`.
    void EmitRect(const QuadFrame& f, float s0, float t0, float s1, float t1, Rect uv, Color c, uint8_t mode);
    void EmitRadial(const QuadFrame& f, const CanvasQuad& q, uint8_t mode);
    uint32_t PushVertex(Vector2 p, Vector2 uv, Color c, uint8_t mode);
    void SplitRuns(CanvasBatch& b);

    std::vector<CanvasGpuVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<CanvasBatch> batches_;
    std::vector<CanvasRun> runs_;
    TextLayout layout_;
    ImageSizeLookup imageSize_;
};

}  // namespace engine
