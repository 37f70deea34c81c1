// Shadows drawn through the window, with the game's driving view and sun: the shadow that a
// bunker's roof throws on its own front wall runs level along the wall, so along any row of the
// wall the light must stay even — no saw-tooth of shadow-map texels (jagged edges, banded acne).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gles/GlesRenderer.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/RenderWorld.h"
#include "tests/engine/platform/RenderTestWindow.h"

namespace engine {
namespace {

constexpr int kW = 540, kH = 1170;

MeshInstance Box(Vector3 at, Vector3 size, Color c) {
    MeshInstance m;
    m.kind = PrimitiveKind::Box;
    m.world = Matrix4::TRS(at, Quaternion::identity(), size);
    m.material.color = c;
    return m;
}

int Luma(const PixelImage& img, int x, int yUp) {
    const uint8_t* p = img.pixel(x, img.height - 1 - yUp);
    return p[0] + p[1] + p[2];
}

TEST(ShadowEdgeTest, ARoofsShadowOnTheWallBelowRunsEvenAlongTheWall) {
    std::string why;
    auto window = test::OpenTestWindow(kW, kH, why);
    if (!window) GTEST_SKIP() << "no video driver: " << why;
    GlesRenderer renderer;
    ASSERT_EQ(renderer.Init(), "");

    RenderWorld w;
    RenderCamera& cam = w.camera();
    cam.pixelWidth = kW;
    cam.pixelHeight = kH;
    cam.position = {0, 9, -12.5f};
    cam.rotation = Quaternion::Euler(26, 0, 0);
    cam.farClip = 400;
    w.environment().fog.enabled = false;
    DirectionalLight& sun = w.environment().light;
    sun.direction = Quaternion::Euler(52, -28, 0) * Vector3::forward();
    w.AddMesh(Box({0, -0.5f, 20}, {60, 1, 80}, {0.6f, 0.6f, 0.6f}));
    // A bunker 6 units ahead: a wall 2.4 high and a roof slab reaching 0.8 out over its front.
    w.AddMesh(Box({0, 1.2f, 6}, {6, 2.4f, 3}, {0.85f, 0.82f, 0.75f}));
    w.AddMesh(Box({0, 2.6f, 5.6f}, {6.6f, 0.4f, 3.8f}, {0.75f, 0.72f, 0.66f}));
    renderer.Render(w);
    PixelImage img = Screenshot::Capture(kW, kH);
    PixelImage::SavePng(std::string(IRONLANE_BINARY_DIR) + "/shadow_edge.png", img);

    // The wall's front face on screen: rows from its foot to the roof's underside, the middle
    // two thirds of its width.
    Vector3 footL = cam.WorldToScreenPoint({-2, 0.05f, 4.5f}),
            footR = cam.WorldToScreenPoint({2, 0.05f, 4.5f});
    Vector3 top = cam.WorldToScreenPoint({0, 2.35f, 4.5f});
    int x0 = int(footL.x), x1 = int(footR.x), y0 = int(footL.y) + 2, y1 = int(top.y) - 2;
    ASSERT_GT(x1 - x0, 60);
    ASSERT_GT(y1 - y0, 40);
    int worst = 0, shadowRows = 0, litRows = 0;
    for (int y = y0; y <= y1; ++y) {
        int lo = 10000, hi = 0, sum = 0;
        for (int x = x0; x <= x1; ++x) {
            int l = Luma(img, x, y);
            lo = std::min(lo, l);
            hi = std::max(hi, l);
            sum += l;
        }
        worst = std::max(worst, hi - lo);
        (sum / (x1 - x0 + 1) < Luma(img, (x0 + x1) / 2, y0) - 60 ? shadowRows : litRows) += 1;
    }
    EXPECT_GT(shadowRows, 3) << "the roof shades the top of the wall";
    EXPECT_GT(litRows, 3) << "and the sun lights its foot";
    // A hard 2 × 2 texel filter shows steps of about 150 here; the soft filter about 40.
    EXPECT_LT(worst, 70) << "each row of the wall is evenly lit";
}

}  // namespace
}  // namespace engine
