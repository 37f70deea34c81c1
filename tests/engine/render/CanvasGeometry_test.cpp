#include "engine/gles/CanvasGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Sums the triangles' areas and their area-weighted centre, in pixels.
struct Coverage {
    float area = 0.0f;
    Vector2 centroid;
};
Coverage Measure(const CanvasGeometry& g) {
    Coverage c;
    const auto& v = g.vertices();
    const auto& idx = g.indices();
    Vector2 weighted;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        Vector2 a{v[idx[i]].x, v[idx[i]].y}, b{v[idx[i + 1]].x, v[idx[i + 1]].y},
            d{v[idx[i + 2]].x, v[idx[i + 2]].y};
        float area = std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        c.area += area;
        weighted += (a + b + d) * (area / 3.0f);
    }
    if (c.area > 0) c.centroid = weighted / c.area;
    return c;
}

CanvasGeometry BuildOne(const CanvasQuad& q) {
    CanvasDrawList list;
    list.AddQuad(q);
    CanvasGeometry g;
    g.Build(list, nullptr);
    return g;
}

const Rect kBox{100, 200, 80, 80};  // centre (140, 240)

TEST(CanvasGeometryTest, RadialFillCoversItsShareInTheRightQuarter) {
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        float dx, dy;  // sign of the covered part's centre relative to the box centre
    };
    const Case cases[] = {
        {2, true, 0.25f, 1, 1},    // from the top, clockwise: upper right
        {0, true, 0.25f, -1, -1},  // from the bottom, clockwise: lower left
        {1, false, 0.25f, 1, 1},   // from the right, counter-clockwise: upper right
        {3, true, 0.25f, -1, 1},   // from the left, clockwise: upper left
        {2, true, 0.5f, 1, 0},     // right half
        {0, false, 0.75f, 1, 0},  {1, true, 0.125f, 1, -1}, {2, true, 0.875f, 0, 0},
    };
    for (const Case& c : cases) {
        CanvasQuad q;
        q.corners = CornersOf(kBox);
        q.type = ImageType::Filled;
        q.fillMethod = ImageFillMethod::Radial360;
        q.fillOrigin = c.origin;
        q.fillClockwise = c.clockwise;
        q.fillAmount = c.amount;
        Coverage cov = Measure(BuildOne(q));
        SCOPED_TRACE(testing::Message()
                     << "origin " << c.origin << " cw " << c.clockwise << " amount " << c.amount);
        // Sectors between the 45° marks of a square hold an eighth of its area each.
        EXPECT_NEAR(cov.area, c.amount * kBox.width * kBox.height, 0.5f);
        Vector2 d = cov.centroid - kBox.center();
        if (c.dx != 0) {
            EXPECT_GT(d.x * c.dx, 5.0f);
        }
        if (c.dy != 0) {
            EXPECT_GT(d.y * c.dy, 5.0f);
        }
    }
}

TEST(CanvasGeometryTest, RadialFillGrowsWithTheAmountAndEmptyDrawsNothing) {
    CanvasQuad q;
    q.corners = CornersOf(kBox);
    q.type = ImageType::Filled;
    q.fillMethod = ImageFillMethod::Radial360;
    float last = -1.0f;
    for (float amount : {0.05f, 0.1f, 0.3f, 0.6f, 0.9f, 1.0f}) {
        q.fillAmount = amount;
        float area = Measure(BuildOne(q)).area;
        EXPECT_GT(area, last);
        last = area;
    }
    EXPECT_NEAR(last, kBox.width * kBox.height, 0.01f);
    q.fillAmount = 0.0f;
    EXPECT_TRUE(BuildOne(q).indices().empty());
}

// The drawn rectangle of a quad that keeps its image's aspect: bounds of its vertices.
Rect DrawnBounds(const CanvasGeometry& g) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const CanvasGpuVertex& v : g.vertices()) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

TEST(CanvasGeometryTest, PreserveAspectFitsTheImageCentredInItsRectangle) {
    struct Case {
        Rect box;
        Vector2 image;
        bool preserve;
        Rect drawn;
    };
    const Case cases[] = {
        // The title: a 2:1 picture in a 1000 × 600 box keeps its full width, 500 high, centred.
        {{0, 0, 1000, 600}, {1024, 512}, true, {0, 50, 1000, 500}},
        // Too wide a box: full height, narrower, centred.
        {{100, 100, 400, 100}, {256, 256}, true, {250, 100, 100, 100}},
        // Already the right shape, or not asked for, or an image of unknown size: the box itself.
        {{0, 0, 200, 100}, {64, 32}, true, {0, 0, 200, 100}},
        {{0, 0, 1000, 600}, {1024, 512}, false, {0, 0, 1000, 600}},
        {{0, 0, 1000, 600}, {0, 0}, true, {0, 0, 1000, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "box " << c.box.width << "x" << c.box.height << " image "
                                        << c.image.x << "x" << c.image.y << " preserve " << c.preserve);
        CanvasQuad q;
        q.corners = CornersOf(c.box);
        q.texture = "picture.png";
        q.preserveAspect = c.preserve;
        CanvasDrawList list;
        list.AddQuad(q);
        CanvasGeometry g;
        g.SetImageSizeLookup([&](std::string_view path) {
            EXPECT_EQ(path, "picture.png");
            return c.image;
        });
        g.Build(list, nullptr);
        Rect r = DrawnBounds(g);
        EXPECT_NEAR(r.x, c.drawn.x, 0.01f);
        EXPECT_NEAR(r.y, c.drawn.y, 0.01f);
        EXPECT_NEAR(r.width, c.drawn.width, 0.01f);
        EXPECT_NEAR(r.height, c.drawn.height, 0.01f);
        EXPECT_NEAR(Measure(g).area, c.drawn.width * c.drawn.height, 0.5f);
    }
    // A radial fill of a kept-aspect image cuts the fitted square, not the box.
    CanvasQuad q;
    q.corners = CornersOf({0, 0, 400, 100});
    q.texture = "ring.png";
    q.preserveAspect = true;
    q.type = ImageType::Filled;
    q.fillMethod = ImageFillMethod::Radial360;
    q.fillOrigin = 2;
    q.fillAmount = 0.5f;
    CanvasDrawList list;
    list.AddQuad(q);
    CanvasGeometry g;
    g.SetImageSizeLookup([](std::string_view) { return Vector2{128, 128}; });
    g.Build(list, nullptr);
    Rect r = DrawnBounds(g);
    EXPECT_NEAR(r.x, 200.0f, 0.01f);
    EXPECT_NEAR(r.width, 50.0f, 0.01f);
    EXPECT_NEAR(Measure(g).area, 0.5f * 100 * 100, 0.5f);
}

TEST(CanvasGeometryTest, LinearFillsKeepTheirOriginEdgeAndCropTheTexture) {
    CanvasQuad q;
    q.corners = CornersOf(kBox);
    q.texture = "bar.png";
    q.fillAmount = 0.25f;
    q.type = ImageType::Filled;
    q.fillMethod = ImageFillMethod::Horizontal;
    q.fillOrigin = 1;  // from the right
    CanvasGeometry g = BuildOne(q);
    Coverage c = Measure(g);
    EXPECT_NEAR(c.area, 0.25f * 80 * 80, 0.01f);
    EXPECT_NEAR(c.centroid.x, 170.0f, 0.01f);
    for (const CanvasGpuVertex& v : g.vertices())
        EXPECT_GE(v.u, 0.75f - 1e-5f) << "the right quarter of the image";

    q.type = ImageType::Filled;

    q.fillMethod = ImageFillMethod::Vertical;
    q.fillOrigin = 0;
    c = Measure(BuildOne(q));
    EXPECT_NEAR(c.centroid.y, 210.0f, 0.01f);
}

TEST(CanvasGeometryTest, NineSliceKeepsBordersAtTheirPixelSize) {
    CanvasQuad q;
    q.corners = CornersOf({0, 0, 200, 100});
    q.texture = "frame.png";
    q.sliced = true;
    q.borderPixels = {10, 20, 30, 40};
    q.borderUv = {0.1f, 0.2f, 0.3f, 0.4f};
    CanvasGeometry g = BuildOne(q);
    ASSERT_EQ(g.indices().size(), 9u * 6u);
    // Every vertex sits on one of the slice lines, with that line's texture coordinate.
    const float xs[4] = {0, 10, 170, 200}, us[4] = {0, 0.1f, 0.7f, 1};
    const float ys[4] = {0, 20, 60, 100}, vs[4] = {0, 0.2f, 0.6f, 1};
    for (const CanvasGpuVertex& v : g.vertices()) {
        int i = 0, j = 0;
        while (i < 3 && std::fabs(v.x - xs[i]) > 1e-3f) ++i;
        while (j < 3 && std::fabs(v.y - ys[j]) > 1e-3f) ++j;
        EXPECT_NEAR(v.x, xs[i], 1e-3f);
        EXPECT_NEAR(v.y, ys[j], 1e-3f);
        EXPECT_NEAR(v.u, us[i], 1e-5f);
        EXPECT_NEAR(v.v, vs[j], 1e-5f);
    }
    // Borders wider than the rectangle shrink in proportion: 10 and 30 of 20 become 5 and 15, and
    // the middle column is gone; the rest still covers the rectangle once.
    q.corners = CornersOf({0, 0, 20, 100});
    CanvasGeometry narrow = BuildOne(q);
    EXPECT_EQ(narrow.indices().size(), 6u * 6u);
    ASSERT_FALSE(narrow.vertices().empty());
    for (const CanvasGpuVertex& v : narrow.vertices())
        EXPECT_TRUE(std::fabs(v.x) < 1e-3f || std::fabs(v.x - 5) < 1e-3f || std::fabs(v.x - 20) < 1e-3f)
            << v.x;
    Coverage c = Measure(narrow);
    EXPECT_NEAR(c.area, 20.0f * 100.0f, 0.01f);
    EXPECT_NEAR(c.centroid.x, 10.0f, 0.01f);
}

TEST(CanvasGeometryTest, RotatedCornersCarryTheFill) {
    CanvasQuad q;
    // A 40 × 20 rectangle turned 90°: its local x runs up the screen.
    q.corners = {Vector2{100, 100}, Vector2{80, 100}, Vector2{80, 140}, Vector2{100, 140}};
    q.type = ImageType::Filled;
    q.fillMethod = ImageFillMethod::Horizontal;
    q.fillAmount = 0.5f;
    Coverage c = Measure(BuildOne(q));
    EXPECT_NEAR(c.area, 400.0f, 0.01f);
    EXPECT_NEAR(c.centroid.y, 110.0f, 0.01f);
}

TEST(CanvasGeometryTest, BatchesBreakOnlyWhenTheImageChanges) {
    CanvasDrawList list;
    auto quad = [&](const char* texture) {
        CanvasQuad q;
        q.corners = CornersOf(kBox);
        q.texture = texture;
        list.AddQuad(q);
    };
    quad("a.png");
    quad("");  // plain colour fits any batch
    quad("a.png");
    CanvasMesh mesh;
    mesh.vertices = {
        {{0, 0}, Color::white(), {}}, {{10, 0}, Color::white(), {}}, {{0, 10}, Color::white(), {}}};
    mesh.indices = {0, 1, 2, 7};  // an index out of range is dropped
    list.AddMesh(mesh);
    quad("b.png");
    quad("a.png");
    CanvasGeometry g;
    g.Build(list, nullptr);
    ASSERT_EQ(g.batches().size(), 3u);
    EXPECT_EQ(g.batches()[0].texture, "a.png");
    EXPECT_EQ(g.batches()[0].indexCount, 3u * 6u + 3u);
    EXPECT_EQ(g.batches()[1].texture, "b.png");
    EXPECT_EQ(g.batches()[2].texture, "a.png");
    // Painter's order: the mesh's vertices come after the first three quads.
    EXPECT_EQ(g.vertices()[12].x, 0.0f);
    EXPECT_EQ(g.vertices()[13].x, 10.0f);
}

TEST(CanvasGeometryTest, RunsSplitABatchWhereTheVertexModeChangesAndCoverItInOrder) {
    CanvasDrawList list;
    auto quad = [&](const char* texture) {
        CanvasQuad q;
        q.corners = CornersOf(kBox);
        q.texture = texture;
        list.AddQuad(q);
    };
    quad("a.png");
    quad("");
    quad("");
    quad("a.png");
    CanvasMesh mesh;  // a plain-colour mesh
    mesh.vertices = {
        {{0, 0}, Color::white(), {}}, {{10, 0}, Color::white(), {}}, {{0, 10}, Color::white(), {}}};
    mesh.indices = {0, 1, 2};
    list.AddMesh(mesh);
    quad("b.png");
    CanvasGeometry g;
    g.Build(list, nullptr);
    ASSERT_EQ(g.batches().size(), 2u);
    const uint8_t image = CanvasGpuVertex::kImage, plain = CanvasGpuVertex::kPlain;
    const std::vector<std::pair<uint8_t, uint32_t>> expected[2] = {
        {{image, 6}, {plain, 12}, {image, 6}, {plain, 3}},
        {{image, 6}},
    };
    for (size_t b = 0; b < 2; ++b) {
        const CanvasBatch& batch = g.batches()[b];
        ASSERT_EQ(batch.runCount, expected[b].size()) << "batch " << b;
        uint32_t next = batch.firstIndex;
        for (uint32_t r = 0; r < batch.runCount; ++r) {
            const CanvasRun& run = g.runs()[batch.firstRun + r];
            EXPECT_EQ(run.firstIndex, next) << "runs follow each other without gaps";
            EXPECT_EQ(run.mode, expected[b][r].first);
            EXPECT_EQ(run.indexCount, expected[b][r].second);
            for (uint32_t i = run.firstIndex; i < run.firstIndex + run.indexCount; ++i)
                EXPECT_EQ(g.vertices()[g.indices()[i]].mode, run.mode);
            next = run.firstIndex + run.indexCount;
        }
        EXPECT_EQ(next, batch.firstIndex + batch.indexCount);
    }
}

TEST(CanvasGeometryTest, AMaskedRunDrawsInItsOwnBatchesWithTheClipRectangle) {
    // As the UI writes it: an image, two under a mask (one under a nested mask that reaches past
    // it), then one after the mask again.
    CanvasDrawList ui;
    auto quad = [&ui](const char* sprite) {
        CanvasQuad q;
        q.corners = {Vector2{0, 0}, Vector2{0, 10}, Vector2{10, 10}, Vector2{10, 0}};
        q.texture = sprite;
        ui.AddQuad(q);
    };
    quad("a.png");
    ui.PushClip(Rect(100, 200, 300, 100));
    quad("a.png");
    ui.PushClip(Rect(350, 150, 200, 100));
    quad("a.png");
    ui.PopClip();
    ui.PopClip();
    quad("a.png");
    CanvasGeometry g;
    g.Build(ui, nullptr);
    ASSERT_EQ(g.batches().size(), 4u);
    EXPECT_EQ(g.batches()[0].clip, -1);
    EXPECT_EQ(g.batches()[1].clipRect, Rect(100, 200, 300, 100));
    EXPECT_EQ(g.batches()[2].clipRect, Rect(350, 200, 50, 50)) << "where the two masks overlap";
    EXPECT_EQ(g.batches()[3].clip, -1);
    for (const CanvasBatch& b : g.batches()) {
        EXPECT_EQ(b.texture, "a.png");
        EXPECT_EQ(b.indexCount, 6u);
    }
}

TEST(CanvasGeometryTest, AMaterialIsTheImageOfAGraphicWithoutOneOfItsOwn) {
    CanvasDrawList list;
    CanvasQuad q;
    q.corners = CornersOf(Rect{0, 0, 40, 20});
    q.material = "glow.png";
    q.preserveAspect = true;
    list.AddQuad(q);
    q.texture = "own.png";  // its own image wins
    list.AddQuad(q);
    CanvasMesh m;
    m.vertices = {{{0, 0}, Color::white(), {}}, {{1, 0}, Color::white(), {}}, {{0, 1}, Color::white(), {}}};
    m.indices = {0, 1, 2};
    m.material = "mask.png";
    list.AddMesh(m);
    CanvasGeometry g;
    // A square image: preserving its aspect makes the 40 × 20 quad 20 × 20.
    g.SetImageSizeLookup([](std::string_view) { return Vector2{64, 64}; });
    g.Build(list, nullptr);
    ASSERT_EQ(g.batches().size(), 3u);
    EXPECT_EQ(g.batches()[0].texture, "glow.png");
    EXPECT_EQ(g.batches()[1].texture, "own.png");
    EXPECT_EQ(g.batches()[2].texture, "mask.png");
    EXPECT_EQ(g.vertices()[0].mode, CanvasGpuVertex::kImage);
    EXPECT_FLOAT_EQ(g.vertices()[0].x, 10.0f);
    EXPECT_FLOAT_EQ(g.vertices()[2].x, 30.0f);
}

}  // namespace
}  // namespace engine
