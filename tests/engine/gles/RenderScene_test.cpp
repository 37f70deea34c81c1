/*
 * Draws whole frames with GlesRenderer in a real window, reads them back and judges them by the
 * colour of chosen pixels. The builders fill a RenderWorld with meshes, a trail, particles and
 * canvas items; Render draws it, Screenshot::Capture fetches the picture, and At and Near look up
 * and compare pixels. The fixture opens the window before it starts the renderer, and skips the
 * test where no window can be had. Screen positions count up from the bottom while picture rows
 * count down from the top, so lookups go through At.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ScratchDir.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/RenderWorld.h"
#include "tests/engine/platform/RenderTestWindow.h"
#include "tests/engine/render/ParticleLooks.h"

namespace engine {
namespace {

// Window, camera and capture share this size, so a canvas or screen position is also a pixel
// position in the captured picture.
constexpr int kWidth = 540;
constexpr int kHeight = 1170;

Matrix4 Pose(Vector3 p, Vector3 euler, Vector3 scale) {
    return Matrix4::TRS(p, Quaternion::Euler(euler), scale);
}

MeshInstance Mesh(PrimitiveKind kind, Matrix4 world, Color color) {
    MeshInstance m;
    m.kind = kind;
    m.world = world;
    m.material.color = color;
    return m;
}

// A small tank of boxes and cylinders facing `yaw`.
void AddTank(RenderWorld& w, Vector3 at, float yaw, Color body) {
    Quaternion r = Quaternion::Euler(0, yaw, 0);
    auto place = [&](Vector3 local, Vector3 euler, Vector3 scale, PrimitiveKind kind, Color c) {
        // The tank's matrix stands on the left, so a part is placed in the tank's own space first
        // and then turned and moved with it. With a yaw of 20, the barrel's offset of 1.1 forward
        // becomes about 0.38 in x and 1.03 in z. The tank's own scale is one, so turned parts are
        // not sheared.
        Matrix4 m = Matrix4::TRS(at, r, Vector3::one()) * Pose(local, euler, scale);
        w.AddMesh(Mesh(kind, m, c));
    };
    Color track{0.25f, 0.25f, 0.27f};
    place({0, 0.55f, 0}, {}, {1.8f, 0.6f, 2.6f}, PrimitiveKind::Box, body);
    place({-1.0f, 0.35f, 0}, {}, {0.45f, 0.7f, 2.9f}, PrimitiveKind::Box, track);
    place({1.0f, 0.35f, 0}, {}, {0.45f, 0.7f, 2.9f}, PrimitiveKind::Box, track);
    place({0, 1.15f, -0.1f}, {}, {1.2f, 0.3f, 1.2f}, PrimitiveKind::Cylinder, body * 0.85f);
    // The cylinder is longest along its y axis; the pitch of 90 lays it down to point forward as
    // the barrel.
    place({0, 1.15f, 1.1f}, {90, 0, 0}, {0.25f, 0.8f, 0.25f}, PrimitiveKind::Cylinder, track);
}

// The demo scene of a sunny battlefield, with a trail, an explosion, a title and a gauge.
void BuildScene(RenderWorld& w) {
    RenderCamera& cam = w.camera();
    cam.pixelWidth = kWidth;
    cam.pixelHeight = kHeight;
    cam.position = {0, 15, -17};
    // The pitch must leave some sky in the top row; tilting the camera further down would break
    // the sky check, which asserts that the ray there points upwards.
    cam.rotation = Quaternion::Euler(26, 0, 0);
    cam.fieldOfView = 60;

    w.AddMesh(Mesh(PrimitiveKind::Plane, Pose({0, 0, 60}, {}, {40, 1, 40}), {0.56f, 0.68f, 0.38f}));
    AddTank(w, {0, 0, 0}, 20, {0.36f, 0.5f, 0.28f});
    AddTank(w, {-5, 0, 9}, 160, {0.72f, 0.36f, 0.28f});
    AddTank(w, {5, 0, 12}, 200, {0.72f, 0.36f, 0.28f});
    w.AddMesh(Mesh(PrimitiveKind::Box, Pose({6, 1, 3}, {0, 30, 0}, {2, 2, 2}), {0.86f, 0.78f, 0.6f}));
    w.AddMesh(
        Mesh(PrimitiveKind::Cylinder, Pose({-6, 1.5f, 2}, {}, {1.5f, 1.5f, 1.5f}), {0.8f, 0.8f, 0.78f}));
    w.AddMesh(Mesh(PrimitiveKind::Cone, Pose({-3, 2, 22}, {}, {3, 4, 3}), {0.35f, 0.55f, 0.3f}));
    w.AddMesh(Mesh(PrimitiveKind::Sphere, Pose({3, 1, 25}, {}, {2, 2, 2}), {0.9f, 0.85f, 0.5f}));

    // The trail's points are stamped from 9.5 to 10.0, so at this time their ages run from the
    // full lifetime of 0.5 down to zero. Changing the time without the stamps would change how
    // much of the trail is alive.
    w.SetTime(10.0f);
    Trail t;
    t.width = 0.35f;
    t.lifetime = 0.5f;
    t.color = {1.0f, 0.85f, 0.4f, 1.0f};
    for (int i = 0; i <= 20; ++i) {
        float k = float(i) / 20.0f;
        t.points.push_back(
            {{0.3f + 4.5f * k * 0.3f, 1.2f + std::sin(k * 3.0f) * 0.3f, 1.5f + k * 9.0f}, 9.5f + 0.5f * k});
    }
    w.AddTrail(t);
    ParticleHandle boom = w.AddParticles(particlelooks::Explosion(), {5, 1.5f, 12}, {}, 7);
    w.AddParticles(particlelooks::Smoke(), {5, 1.5f, 12}, Quaternion::Euler(-90, 0, 0), 9);
    // Six steps of a sixtieth bring the particles to 0.1 seconds before the frame is drawn.
    for (int i = 0; i < 6; ++i) w.StepParticles(1.0f / 60.0f);
    (void)boom;
}

// The title, centred near the top, and a radial gauge in the lower right.
const Rect kTitle{40, 900, 460, 110};
// The gauge covers x from 380 to 500 and y from 80 to 200, clear of the title, so the pixel counts
// of the two don't mix.
const Rect kGauge{380, 80, 120, 120};

void BuildCanvas(RenderWorld& w) {
    CanvasDrawList& c = w.canvas();
    c.Clear();
    CanvasQuad panel;
    panel.corners = CornersOf(kTitle);
    panel.color = {0.1f, 0.15f, 0.2f, 0.45f};
    c.AddQuad(panel);
    CanvasText title;
    title.corners = CornersOf(kTitle);
    title.text = "开始游戏 Start";
    title.style.fontSize = 56;
    title.style.alignment = TextAlign::MiddleCenter;
    // The runs are worked out from the text and the style, so both must be complete before this
    // call.
    title.runs = TextRenderer::RunsOf(title.text, title.style);
    c.AddText(title);
    CanvasQuad gauge;
    gauge.corners = CornersOf(kGauge);
    gauge.color = {1.0f, 0.25f, 0.2f, 1.0f};
    gauge.type = ImageType::Filled;
    gauge.fillMethod = ImageFillMethod::Radial360;
    gauge.fillAmount = 0.25f;
    gauge.fillOrigin = 2;  // from the top, clockwise: the upper right quarter
    c.AddQuad(gauge);
}

// Compares red, green and blue with a tolerance for each channel; alpha is ignored. A colour value
// is scaled and rounded first, so 0.25 becomes 64.
bool Near(const uint8_t* px, Color c, int tolerance) {
    auto ch = [](float v) { return int(std::lround(v * 255.0f)); };
    return std::abs(px[0] - ch(c.r)) <= tolerance && std::abs(px[1] - ch(c.g)) <= tolerance &&
           std::abs(px[2] - ch(c.b)) <= tolerance;
}

// PixelImage rows run from the top; these take screen coordinates (origin bottom left).
const uint8_t* At(const PixelImage& img, int x, int yUp) {
    // Row 0 of the picture is the top of the screen, so for a height of 1170, yUp 0 reads row
    // 1169.
    return img.pixel(x, img.height - 1 - yUp);
}

class RenderSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        window_ = test::OpenTestWindow(kWidth, kHeight, why);
        // A skip in SetUp also keeps the test body from running, so the bodies can count on a
        // window and a started renderer.
        if (!window_) GTEST_SKIP() << "no video driver: " << why;
        std::string err = renderer_.Init();
        ASSERT_EQ(err, "");
        // A larger drawable is fine, but a smaller one would make the capture reach past its edge.
        ASSERT_GE(window_->drawableWidth(), kWidth);
        ASSERT_GE(window_->drawableHeight(), kHeight);
    }
    // Members are destroyed in reverse order, so the renderer goes first, while its window still
    // exists. Swapping these two lines would turn that round.
    std::unique_ptr<SdlWindow> window_;
    GlesRenderer renderer_;
};

TEST_F(RenderSceneTest, DrawsSkyGroundShadowTextAndGauge) {
    RenderWorld w;
    BuildScene(w);
    BuildCanvas(w);
    renderer_.Render(w);
    PixelImage img = Screenshot::Capture(kWidth, kHeight);
    std::filesystem::path out = std::filesystem::path(IRONLANE_BINARY_DIR) / "render_scene.png";
    // Saved before the pixel checks, so a failed run leaves a picture to look at.
    EXPECT_EQ(PixelImage::SavePng(out.string(), img), "");

    // Sky: the top row shows the gradient's colour for the direction of its camera ray.
    const SkyGradient& sky = w.environment().sky;
    Vector3 dir = w.camera().ScreenPointToRay({kWidth / 2.0f, kHeight - 1.0f}).direction;
    ASSERT_GT(dir.y, 0.05f) << "the camera sees the sky";
    // This repeats the blend the drawn sky is expected to follow, exponent included, so the two
    // must change together. A dir.y of 0.07 gives a blend of about 0.23 from horizon to top.
    Color expected = Color::Lerp(sky.horizon, sky.top, std::pow(dir.y, 0.55f));
    const uint8_t* top = At(img, kWidth / 2, kHeight - 1);
    EXPECT_TRUE(Near(top, expected, 6)) << int(top[0]) << " " << int(top[1]) << " " << int(top[2]);
    EXPECT_GT(top[2], top[0]) << "the sky is blue";

    // Ground near the bottom: lit green, neither sky nor fog.
    const uint8_t* ground = At(img, 30, 30);
    EXPECT_GT(ground[1], ground[0]);
    EXPECT_GT(ground[1], ground[2]);

    // The text's pixels: bright glyph pixels on the dark panel, only where the text is.
    int bright = 0, panel = 0;
    for (int y = int(kTitle.yMin()); y < int(kTitle.yMax()); ++y)
        for (int x = int(kTitle.xMin()); x < int(kTitle.xMax()); ++x) {
            const uint8_t* p = At(img, x, y);
            // The panel can't pass for text: blended at 0.45 over even pure white, its brightest
            // channel, blue, comes to about 0.55 + 0.45 * 0.2 = 0.64, or 163.
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++bright;
            ++panel;
        }
    // The title's box has 460 * 110 = 50600 pixels, so between about 1700 and 25300 of them must
    // be bright. The upper bound catches a box filled solid instead of with letters.
    EXPECT_GT(bright, panel / 30) << "the title is drawn";
    EXPECT_LT(bright, panel / 2);

    // The gauge: red in its upper-right quarter only.
    auto red = [&](int x, int y) {
        const uint8_t* p = At(img, x, y);
        // The gauge's colour is about 255, 64, 51, so these limits leave room on every channel.
        return p[0] > 200 && p[1] < 110 && p[2] < 110;
    };
    int redCount = 0;
    for (int y = int(kGauge.yMin()); y < int(kGauge.yMax()); ++y)
        for (int x = int(kGauge.xMin()); x < int(kGauge.xMax()); ++x) redCount += red(x, y);
    float fraction = float(redCount) / (kGauge.width * kGauge.height);
    // A quarter of the 120 x 120 box is 3600 pixels, and the tolerance allows 288 either way for
    // the edges.
    EXPECT_NEAR(fraction, 0.25f, 0.02f);
    // The count alone would accept any quarter, so three corners are probed: (490, 190) must be
    // red, (390, 190) and (490, 90) must not.
    EXPECT_TRUE(red(int(kGauge.xMax()) - 10, int(kGauge.yMax()) - 10));
    EXPECT_FALSE(red(int(kGauge.xMin()) + 10, int(kGauge.yMax()) - 10));
    EXPECT_FALSE(red(int(kGauge.xMax()) - 10, int(kGauge.yMin()) + 10));
}

TEST_F(RenderSceneTest, VignetteDarkensTheEdgesNotTheCentre) {
    RenderWorld w;
    BuildScene(w);
    renderer_.Render(w);
    PixelImage plain = Screenshot::Capture(kWidth, kHeight);
    // Nothing else changes between the two frames and the particles are not stepped, so a
    // difference in brightness comes from the vignette.
    w.environment().vignette.intensity = 0.5f;
    renderer_.Render(w);
    PixelImage dark = Screenshot::Capture(kWidth, kHeight);
    auto luma = [](const uint8_t* p) { return p[0] + p[1] + p[2]; };
    EXPECT_LT(luma(At(dark, 4, 4)), luma(At(plain, 4, 4)) * 0.6);
    EXPECT_LT(luma(At(dark, kWidth - 4, kHeight - 4)), luma(At(plain, kWidth - 4, kHeight - 4)) * 0.6);
    // The value is a sum of three channels, so a tolerance of 3 is about one level for each.
    EXPECT_NEAR(luma(At(dark, kWidth / 2, kHeight / 2)), luma(At(plain, kWidth / 2, kHeight / 2)), 3);
}

TEST_F(RenderSceneTest, ImagesLoadFromPngTheRightWayUp) {
    // A 2 × 2 picture: red on the top row, blue on the bottom row.
    PixelImage pic;
    pic.width = pic.height = 2;
    // Four bytes to a pixel with the top row first: two red pixels, then two blue ones.
    pic.rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    testsupport::ScratchDir dir("ironlane-render");
    std::filesystem::path file = dir / "pic.png";
    ASSERT_EQ(PixelImage::SavePng(file.string(), pic), "");
    PixelImage back;
    ASSERT_EQ(PixelImage::Load(file.string(), back), "");
    EXPECT_EQ(back.rgba, pic.rgba);
    int w = 0, h = 0;
    EXPECT_EQ(PixelImage::ReadSize(file.string(), w, h), "");
    EXPECT_EQ(w, 2);
    // Load returns an empty string on success and a message on failure.
    EXPECT_NE(PixelImage::Load("/no/such/file.png", back), "");

    renderer_.SetTextureResolver(
        [&](std::string_view name) { return name == "UI/pic" ? file.string() : std::string(name); });
    RenderWorld world;
    world.camera().pixelWidth = kWidth;
    world.camera().pixelHeight = kHeight;
    CanvasQuad q;
    q.corners = CornersOf({100, 100, 200, 200});
    q.texture = "UI/pic";
    world.canvas().AddQuad(q);
    q.corners = CornersOf({350, 100, 100, 100});
    q.texture = "missing/picture";  // drawn white, reported once
    world.canvas().AddQuad(q);
    renderer_.Render(world);
    PixelImage img = Screenshot::Capture(kWidth, kHeight);
    // The quad runs from y 100 to 300, so each texel row covers 100 pixels. Probing 10 pixels
    // inside the top and bottom edges keeps clear of the middle, where smooth filtering would mix
    // red and blue.
    EXPECT_TRUE(Near(At(img, 200, 290), Color::red(), 2)) << "the image's top row is at the quad's top";
    EXPECT_TRUE(Near(At(img, 200, 110), Color{0, 0, 1}, 2));
    EXPECT_TRUE(Near(At(img, 400, 150), Color::white(), 2));
    // The two quads use different textures, so they can't be drawn as one batch.
    EXPECT_EQ(renderer_.stats().canvasBatches, 2);
}

}  // namespace
}  // namespace engine
