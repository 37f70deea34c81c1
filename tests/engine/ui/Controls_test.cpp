#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestScene.h"
#include "engine/gles/CanvasGeometry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasDrawListBuilder.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiClick.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;
using uitest::UiScene;

namespace {

// An hp bar as the game builds one: the slider, a fill area and the fill inside it.
struct Bar {
    Slider* slider;
    RectTransform* area;
    RectTransform* fill;
};

Bar MakeBar(UiScene& ui) {
    RectTransform* root = ui.Rect("hpBar", {0, 0}, {400, 40});
    RectTransform* area = ui.Rect("Fill Area", {0, 0}, {0, 0}, root, {0, 0}, {1, 1});
    RectTransform* fill = ui.Rect("Fill", {0, 0}, {0, 0}, area, {0, 0}, {1, 1});
    fill->gameObject()->AddComponent<Image>();
    Slider* s = root->gameObject()->AddComponent<Slider>();
    s->SetFillRect(fill);
    return {s, area, fill};
}

}  // namespace

TEST(Slider, ValueIsClampedToTheRangeAndDrivesTheFill) {
    UiScene ui;
    Bar bar = MakeBar(ui);
    Slider* s = bar.slider;
    std::vector<float> seen;
    s->onValueChanged.Add(&seen, [&seen](float v) { seen.push_back(v); });
    s->SetMaxValue(200);
    for (auto [in, out] : {std::pair{50.0f, 50.0f}, {250.0f, 200.0f}, {-5.0f, 0.0f}}) {
        s->SetValue(in);
        EXPECT_FLOAT_EQ(s->value(), out) << in;
    }
    EXPECT_EQ(seen, (std::vector<float>{50, 200, 0}));
    s->SetValue(0);  // unchanged: no event
    EXPECT_EQ(seen.size(), 3u);

    s->SetValue(150);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.75f);
    EXPECT_FLOAT_EQ(bar.fill->anchorMax().x, 0.75f);
    EXPECT_FLOAT_EQ(bar.fill->size().x, 300.0f);
    // Shrinking the range clamps the value in it.
    s->SetMaxValue(100);
    EXPECT_FLOAT_EQ(s->value(), 100.0f);
    EXPECT_FLOAT_EQ(bar.fill->anchorMax().x, 1.0f);
    s->SetWholeNumbers(true);
    s->SetValue(33.6f);
    EXPECT_FLOAT_EQ(s->value(), 34.0f);
    s->SetValueWithoutNotify(10);
    EXPECT_FLOAT_EQ(seen.back(), 34.0f);
    EXPECT_FLOAT_EQ(bar.fill->anchorMax().x, 0.1f);
    // An empty range reads as zero, never a division by zero.
    s->SetMinValue(100);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.0f);
}

// The fill's image may come, change kind or go after the slider was set up; each setting of the
// value uses what the fill carries at that moment (an image removed is never read again).
TEST(Slider, FillFollowsTheImageTheFillCarriesNow) {
    UiScene ui;
    Bar bar = MakeBar(ui);
    Slider* s = bar.slider;
    Scene& scene = ui.scene;
    scene.Destroy(bar.fill->gameObject()->GetComponent<Image>());
    ui.Frame();
    s->SetValue(0.25f);
    EXPECT_FLOAT_EQ(bar.fill->anchorMax().x, 0.25f);

    Image* ring = bar.fill->gameObject()->AddComponent<Image>();
    ring->SetType(ImageType::Filled);
    s->SetValue(0.5f);
    EXPECT_FLOAT_EQ(ring->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bar.fill->anchorMax().x, 1.0f) << "a filled image keeps its whole rectangle";
    ring->SetType(ImageType::Simple);
    s->SetValue(0.6f);
    EXPECT_FLOAT_EQ(bar.fill->anchorMax().x, 0.6f);
    ring->SetType(ImageType::Filled);
    scene.Destroy(ring);
    ui.Frame();
    s->SetValue(0.7f);
    EXPECT_FLOAT_EQ(bar.fill->anchorMax().x, 0.7f);
}

// A ring gauge: a slider whose fill is a radial image. The value must cut the ring like a pie in
// the image's own square; squeezing the rectangle would draw an ellipse.
TEST(Slider, RadialFillImageKeepsItsSquareAndCutsLikeAPie) {
    UiScene ui;
    Bar bar = MakeBar(ui);
    auto* root = dynamic_cast<RectTransform*>(bar.slider->transform());
    root->SetSizeDelta({200, 200});
    Image* ring = bar.fill->gameObject()->GetComponent<Image>();
    ring->SetType(ImageType::Filled);
    ring->SetFillMethod(ImageFillMethod::Radial360);
    struct Case {
        int origin;
        float value;
    };
    const Case cases[] = {{2, 0.1f}, {2, 0.25f}, {0, 0.5f}, {1, 0.7f}, {3, 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << " value " << c.value);
        ring->SetFillOrigin(c.origin);
        bar.slider->SetValue(c.value);
        EXPECT_FLOAT_EQ(ring->fillAmount(), c.value);
        EXPECT_FLOAT_EQ(bar.fill->size().x, bar.fill->size().y) << "the ring stays round";

        CanvasDrawList list;
        CanvasDrawListBuilder::Build(ui.scene, list);
        CanvasGeometry g;
        g.Build(list, nullptr);
        Rect box = bar.fill->worldRect();
        const auto& v = g.vertices();
        const auto& idx = g.indices();
        for (const CanvasGpuVertex& p : v) {
            EXPECT_GE(p.x, box.xMin() - 0.01f);
            EXPECT_LE(p.x, box.xMax() + 0.01f);
            EXPECT_GE(p.y, box.yMin() - 0.01f);
            EXPECT_LE(p.y, box.yMax() + 0.01f);
        }
        // A point is drawn exactly when its angle, clockwise from the origin's side, is within
        // the value's share of the full turn.
        auto covered = [&](Vector2 p) {
            for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                const CanvasGpuVertex &a = v[idx[i]], &b = v[idx[i + 1]], &d = v[idx[i + 2]];
                auto side = [&](const CanvasGpuVertex& s, const CanvasGpuVertex& e) {
                    return (e.x - s.x) * (p.y - s.y) - (e.y - s.y) * (p.x - s.x);
                };
                float s0 = side(a, b), s1 = side(b, d), s2 = side(d, a);
                if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return true;
            }
            return false;
        };
        const float startDeg[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        int wrong = 0;
        for (int i = 0; i < 24; ++i)
            for (int j = 0; j < 24; ++j) {
                Vector2 p{box.xMin() + box.width * (float(i) + 0.5f) / 24.0f,
                          box.yMin() + box.height * (float(j) + 0.5f) / 24.0f};
                Vector2 d = p - box.center();
                float deg = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
                float along = std::fmod(startDeg[c.origin] - deg + 720.0f, 360.0f);        // clockwise
                if (std::fabs(along - c.value * 360.0f) < 3.0f || along < 3.0f) continue;  // on the cut
                if (covered(p) != (along < c.value * 360.0f)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
    // A plain fill image still shows the value by its rectangle.
    ring->SetType(ImageType::Simple);
    bar.slider->SetValue(0.4f);
    EXPECT_FLOAT_EQ(bar.fill->anchorMax().x, 0.4f);
}

TEST(Slider, PressingAndDraggingSetTheValue) {
    UiScene ui;
    Bar bar = MakeBar(ui);
    ui.events();
    RectTransform* handle = ui.Rect("Handle", {0, 0}, {20, 40}, bar.area);
    bar.slider->SetHandleRect(handle);
    bar.slider->SetMaxValue(10);
    bar.slider->gameObject()->AddComponent<Image>();  // the background takes the presses
    // The bar spans x 340..740 at y 1170; pressing at a quarter and dragging by 4 px (under the
    // drag threshold, which the slider waives) moves the value along.
    ui.input().PushDown({440, 1170});
    ui.Frame();
    EXPECT_FLOAT_EQ(bar.slider->value(), 2.5f);
    EXPECT_FLOAT_EQ(handle->anchorMin().x, 0.25f);
    ui.input().PushMove({444, 1170});
    ui.Frame();
    EXPECT_NEAR(bar.slider->value(), 2.6f, 1e-5f);
    bar.slider->SetInteractable(false);
    ui.input().PushMove({640, 1170});
    ui.Frame();
    EXPECT_NEAR(bar.slider->value(), 2.6f, 1e-5f);
}

TEST(Toggle, ClickFlipsAndNotifiesUnlessQuiet) {
    UiScene ui;
    ui.events();
    Image* back = ui.ImageAt("tog_sfx", {0, 0}, {120, 120});
    Image* mark = ui.ImageAt("Checkmark", {0, 0}, {80, 80}, back->transform());
    mark->SetRaycastTarget(false);
    Toggle* t = back->gameObject()->AddComponent<Toggle>();
    t->SetGraphic(mark);
    std::vector<bool> seen;
    t->onValueChanged.Add(&seen, [&seen](bool on) { seen.push_back(on); });
    EXPECT_TRUE(t->isOn());
    EXPECT_FLOAT_EQ(mark->markAlpha(), 1.0f);

    UiClick(back->gameObject());
    ui.Frame();
    ui.Frame();
    EXPECT_FALSE(t->isOn());
    EXPECT_FLOAT_EQ(mark->markAlpha(), 0.0f);
    t->SetIsOnWithoutNotify(true);
    EXPECT_FLOAT_EQ(mark->markAlpha(), 1.0f);
    t->SetIsOn(true);  // no change, no event
    t->SetIsOn(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));

    t->SetInteractable(false);
    UiClick(back->gameObject());
    ui.Frame();
    ui.Frame();
    EXPECT_FALSE(t->isOn());
}

TEST(VerticalLayoutGroup, StacksActiveChildrenNewestFirst) {
    UiScene ui;
    RectTransform* holder = ui.Rect("KillsHolder", {0, 0}, {300, 1000}, nullptr, {0, 0}, {0, 0}, {0, 0});
    VerticalLayoutGroup* layout = holder->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->paddingTop = 20;
    layout->paddingLeft = 5;
    layout->newestFirst = true;
    std::vector<RectTransform*> hints;
    hints.reserve(3);
    for (int i = 0; i < 3; ++i)
        hints.push_back(ui.Rect("hint" + std::to_string(i), {0, 0}, {200, 100 + 10.0f * i}, holder));
    ui.Rect("gone", {0, 0}, {200, 500}, holder)->gameObject()->SetActive(false);
    ui.Frame();  // laid out in LateUpdate

    auto top = [](RectTransform* r) { return r->worldCorners()[1].y; };
    auto left = [](RectTransform* r) { return r->worldCorners()[1].x; };
    // Newest (last) on top: 1000 − 20 padding; then down by height + spacing.
    EXPECT_FLOAT_EQ(top(hints[2]), 980);
    EXPECT_FLOAT_EQ(top(hints[1]), 980 - 120 - 10);
    EXPECT_FLOAT_EQ(top(hints[0]), 980 - 120 - 10 - 110 - 10);
    EXPECT_FLOAT_EQ(left(hints[0]), 5);
    EXPECT_FLOAT_EQ(hints[1]->size().y, 110);

    // A new child goes to the top at the next layout; centring moves the block across.
    RectTransform* newest = ui.Rect("hint3", {0, 0}, {100, 50}, holder);
    layout->childAlignment = TextAlign::UpperCenter;
    layout->LayoutNow();
    EXPECT_FLOAT_EQ(top(newest), 980);
    EXPECT_FLOAT_EQ(left(newest), 5 + (295 - 100) / 2.0f);
    EXPECT_FLOAT_EQ(top(hints[2]), 980 - 50 - 10);

    layout->newestFirst = false;
    layout->LayoutNow();
    EXPECT_FLOAT_EQ(top(hints[0]), 980);
    EXPECT_FLOAT_EQ(top(newest), 980 - 100 - 110 - 120 - 30);
}

TEST(Selectable, TargetOnAnotherTreeDestroyedFirstReadsAsEmpty) {
    UiScene ui;
    Image* btnImg = ui.ImageAt("btn", {0, 0}, {100, 100});
    Button* btn = btnImg->gameObject()->AddComponent<Button>();
    GameObject* other = ui.scene.CreateGameObject("Other");
    other->AddComponent<Canvas>();
    Image* far = ui.ImageAt("far", {0, 0}, {10, 10}, other->transform());
    btn->SetTargetGraphic(far);
    Toggle* tog = btnImg->gameObject()->AddComponent<Toggle>();
    tog->SetGraphic(far);
    ui.scene.Destroy(other);
    ui.Frame();
    EXPECT_EQ(btn->targetGraphic(), nullptr);
    EXPECT_EQ(tog->graphic(), nullptr);
    // Changes that would tint or mark the graphic still take effect, without it.
    std::vector<bool> seen;
    tog->onValueChanged.Add(&seen, [&seen](bool on) { seen.push_back(on); });
    btn->SetInteractable(false);
    tog->SetIsOn(false);
    EXPECT_EQ(btn->currentState(), Selectable::State::Disabled);
    EXPECT_FALSE(tog->isOn());
    EXPECT_EQ(seen, std::vector<bool>{false});
}
