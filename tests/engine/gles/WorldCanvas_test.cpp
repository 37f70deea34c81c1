// World-space canvases: the scene's canvas set to world space is mirrored with its own plane and
// pose (not the overlay), and the renderer draws it in the 3D view at that pose, hidden by what
// stands in front of it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gles/GlesRenderer.h"
#include "engine/input/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/RenderSync.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawListBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/platform/RenderTestWindow.h"

namespace engine {
namespace {

Vector3 Apply(const Matrix4& m, Vector2 p) {
    const float* a = m.m;  // column-major
    return {a[0] * p.x + a[4] * p.y + a[12], a[1] * p.x + a[5] * p.y + a[13],
            a[2] * p.x + a[6] * p.y + a[14]};
}

class WorldCanvasSyncTest : public ::testing::Test {
protected:
    WorldCanvasSyncTest() {
        scene.MakeCurrent();
        Screen::SetSize(540, 1170);
        overlay = scene.CreateGameObject("Canvas")->AddComponent<Canvas>();
        // A tank's display as the scene holds it: a world-space canvas 3.4 above a turned
        // object, a bar of 240 × 28 reference pixels scaled to 2.4 × 0.28 units, and a number.
        tank = scene.CreateGameObject("Player");
        tank->transform()->SetPosition({2, 0, 10});
        tank->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
        hud = scene.CreateGameObject("PlayerHUD", tank->transform());
        hudCanvas = hud->AddComponent<Canvas>();
        hudCanvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
        auto* rt = dynamic_cast<RectTransform*>(hud->transform());
        rt->SetSizeDelta({3, 1.2f});
        rt->SetAnchoredPosition({0, 3.4f});
        GameObject* bar = scene.CreateGameObject("hp_bar", hud->transform());
        barImage = bar->AddComponent<Image>();
        auto* barRt = dynamic_cast<RectTransform*>(bar->transform());
        barRt->SetSizeDelta({240, 28});
        barRt->SetLocalScale({0.01f, 0.01f, 0.01f});
        GameObject* number = scene.CreateGameObject("txt_hp", hud->transform());
        Text* text = number->AddComponent<Text>();
        text->SetText("37.0");
        text->SetFontSize(44);
        auto* numberRt = dynamic_cast<RectTransform*>(number->transform());
        numberRt->SetSizeDelta({240, 60});
        numberRt->SetLocalScale({0.01f, 0.01f, 0.01f});
        scene.Service<RenderSync>().SetCanvasSource(&CanvasDrawListBuilder::instance());
    }
    ~WorldCanvasSyncTest() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    RenderWorld& world() { return scene.Service<RenderSync>().world(); }

    Scene scene;
    FrameLoop loop{scene};
    Canvas* overlay = nullptr;
    GameObject* tank = nullptr;
    GameObject* hud = nullptr;
    Canvas* hudCanvas = nullptr;
    Image* barImage = nullptr;
};

TEST_F(WorldCanvasSyncTest, DrawsInItsOwnPlaneAtItsPoseAndNotOnTheOverlay) {
    loop.RunFrame(1.0 / 60.0);
    // The overlay keeps its screen-sized rectangle; the display keeps the size the data gave it.
    EXPECT_FLOAT_EQ(overlay->rectTransform()->size().x, 540.0f / Canvas::scaleFactor());
    EXPECT_FLOAT_EQ(hudCanvas->rectTransform()->size().x, 3.0f);
    EXPECT_TRUE(world().canvas().empty()) << "the display is not drawn on the screen";
    ASSERT_EQ(world().worldCanvases().size(), 1u);
    const WorldCanvasDraw& d = world().worldCanvases()[0];
    ASSERT_EQ(d.list.quads().size(), 1u);
    ASSERT_EQ(d.list.texts().size(), 1u);
    // The text is laid out at its reference size: 100 pixels per unit undo the 0.01.
    EXPECT_NEAR(d.list.texts()[0].style.scale, 1.0f, 1e-4f);
    // Each corner of the bar lands where the bar's own transform puts it in the world.
    const CanvasCorners& c = d.list.quads()[0].corners;
    const Vector2 local[4] = {{-120, -14}, {-120, 14}, {120, 14}, {120, -14}};
    auto* barRt = dynamic_cast<RectTransform*>(barImage->transform());
    for (int i = 0; i < 4; ++i) {
        Vector3 want = barRt->TransformPoint({local[i].x, local[i].y, 0});
        Vector3 got = Apply(d.model, c[size_t(i)]);
        EXPECT_NEAR((got - want).magnitude(), 0.0f, 1e-3f) << "corner " << i;
    }
    Vector3 centre = Apply(d.model, (c[0] + c[2]) * 0.5f);
    Vector3 expected = Vector3{2, 3.4f, 10};
    EXPECT_NEAR((centre - expected).magnitude(), 0.0f, 1e-3f);
    EXPECT_NEAR((Apply(d.model, c[3]) - Apply(d.model, c[0])).magnitude(), 2.4f, 1e-3f) << "2.4 units wide";

    // Hidden with its object, back when shown again; a canvas switched back to overlay leaves.
    hud->SetActive(false);
    loop.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(world().worldCanvases().empty());
    hud->SetActive(true);
    loop.RunFrame(1.0 / 60.0);
    EXPECT_EQ(world().worldCanvases().size(), 1u);
    scene.Destroy(hud);
    loop.RunFrame(1.0 / 60.0);
    EXPECT_TRUE(world().worldCanvases().empty());
}

// PixelImage rows run from the top; screen points have y up.
const uint8_t* At(const PixelImage& img, Vector3 screen) {
    int x = int(std::lround(screen.x)), y = int(std::lround(screen.y));
    return img.pixel(x, img.height - 1 - y);
}

TEST(WorldCanvasRenderTest, DrawnAtItsTransformAndHiddenByWhatIsInFront) {
    constexpr int kW = 540, kH = 1170;
    std::string why;
    auto window = test::OpenTestWindow(kW, kH, why);
    if (!window) GTEST_SKIP() << "no video driver: " << why;
    GlesRenderer renderer;
    ASSERT_EQ(renderer.Init(), "");

    RenderWorld w;
    RenderCamera& cam = w.camera();
    cam.pixelWidth = kW;
    cam.pixelHeight = kH;
    cam.position = {0, 2, -10};
    cam.rotation = Quaternion::identity();
    w.environment().fog.enabled = false;
    w.environment().light.shadows = false;
    // A red panel 2 × 1 units at (0, 2, 0), turned 20° about y; 100 list units per world unit.
    WorldCanvasDraw panel;
    Matrix4 pose = Matrix4::TRS({0, 2, 0}, Quaternion::Euler(0, 20, 0), {0.01f, 0.01f, 0.01f});
    panel.model = pose;
    CanvasQuad q;
    q.corners = CornersOf({-100, -50, 200, 100});
    q.color = Color::red();
    panel.list.AddQuad(q);
    w.worldCanvases().push_back(panel);
    // A blue box in front of the panel's right part, a green one behind its left part.
    MeshInstance front;
    front.kind = PrimitiveKind::Box;
    front.world = Matrix4::TRS({0.7f, 2, -3}, Quaternion::identity(), {0.5f, 0.5f, 0.5f});
    front.material.color = {0, 0, 1};
    front.material.unlit = true;
    w.AddMesh(front);
    MeshInstance behind = front;
    behind.world = Matrix4::TRS({-0.6f, 2, 4}, Quaternion::identity(), {3, 3, 0.5f});
    behind.material.color = {0, 1, 0};
    w.AddMesh(behind);
    renderer.Render(w);
    PixelImage img = Screenshot::Capture(kW, kH);

    auto onPanel = [&](float x, float y) { return cam.WorldToScreenPoint(Apply(pose, {x, y})); };
    auto isRed = [](const uint8_t* p) { return p[0] > 220 && p[1] < 40 && p[2] < 40; };
    // Inside the panel, where only the far box is behind it: red.
    for (Vector2 p : {Vector2{-80, 0}, Vector2{-40, 35}, Vector2{-90, -45}, Vector2{20, -40}})
        EXPECT_TRUE(isRed(At(img, onPanel(p.x, p.y)))) << p.x << ", " << p.y;
    // Just outside its turned edges: not red.
    for (Vector2 p : {Vector2{-110, 0}, Vector2{0, 60}, Vector2{0, -60}, Vector2{110, 0}})
        EXPECT_FALSE(isRed(At(img, onPanel(p.x, p.y)))) << p.x << ", " << p.y;
    // The near box hides the panel.
    const uint8_t* covered = At(img, cam.WorldToScreenPoint({0.7f, 2, -3}));
    EXPECT_GT(covered[2], 200);
    EXPECT_LT(covered[0], 40);
}

}  // namespace
}  // namespace engine
