#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;
using uitest::UiScene;

namespace {

void ExpectNear(Vector2 a, Vector2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

Vector2 XY(Vector3 v) {
    return {v.x, v.y};
}

}  // namespace

TEST(RectTransform, CanvasCoversTheScreenAndScalesByWidth) {
    UiScene ui(540, 1170);
    RectTransform* c = ui.canvas->rectTransform();
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(Canvas::scaleFactor(), 0.5f);
    ExpectNear(c->size(), {1080, 2340});
    const UiCorners& k = c->worldCorners();
    ExpectNear(k[0], {0, 0});
    ExpectNear(k[2], {540, 1170});
}

// Anchors, pivot and size delta against positions worked out by hand on a half-size screen: a
// reference pixel is half a screen pixel.
TEST(RectTransform, AnchorsPivotAndSizeGiveTheScreenRectangle) {
    UiScene ui(540, 1170);
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vector2 size, pivotOnScreen, lowerLeftOnScreen;
    } cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {200, 100},
         {270, 585},
         {220, 560}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {100, 50}, {5, 10}, {5, 10}},
        {"top-right, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-40, -60},
         {80, 80},
         {80, 80},
         {520, 1140},
         {480, 1100}},
        {"stretched across, inset",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 100},
         {-40, 120},
         {1040, 120},
         {270, 50},
         {10, 50}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1080, 2340}, {270, 585}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RectTransform* rt =
            ui.Rect(c.what, c.anchored, c.sizeDelta, nullptr, c.anchorMin, c.anchorMax, c.pivot);
        ExpectNear(rt->size(), c.size);
        ExpectNear(XY(rt->position()), c.pivotOnScreen);
        ExpectNear(rt->worldCorners()[0], c.lowerLeftOnScreen);
        ExpectNear(rt->rect().min(), {-c.pivot.x * c.size.x, -c.pivot.y * c.size.y});
    }
}

TEST(RectTransform, NestedRectanglesFollowTheirParent) {
    UiScene ui;
    RectTransform* panel = ui.Rect("panel", {0, 0}, {400, 300}, nullptr, {0, 0}, {0, 0}, {0, 0});
    RectTransform* child = ui.Rect("child", {0, 0}, {-20, -20}, panel, {0, 0}, {1, 1});
    ExpectNear(child->size(), {380, 280});
    ExpectNear(XY(child->position()), {200, 150});

    // Growing the parent re-lays the stretched child out; moving it carries the child along.
    panel->SetSizeDelta({600, 300});
    ExpectNear(child->size(), {580, 280});
    ExpectNear(XY(child->position()), {300, 150});
    ExpectNear(child->worldCorners()[2], {590, 290});
    panel->SetAnchoredPosition({100, 0});
    ExpectNear(child->worldCorners()[2], {690, 290});
    // Moving the pivot keeps the anchored position, so the rectangle moves.
    panel->SetPivot({1, 0});
    ExpectNear(panel->worldCorners()[0], {-500, 0});
}

TEST(RectTransform, SettingThePositionPutsThePivotOnThePixel) {
    UiScene ui(540, 1170);
    RectTransform* panel = ui.Rect("panel", {100, 100}, {300, 300}, nullptr, {0, 0}, {0, 0}, {0, 0});
    RectTransform* marker = ui.Rect("marker", {0, 0}, {40, 40}, panel, {1, 1}, {1, 1}, {0.5f, 0});
    marker->SetPosition({333, 444, 0});
    ExpectNear(XY(marker->position()), {333, 444});
    ExpectNear(marker->worldCorners()[0], {333 - 10, 444});
    // The anchored position follows (panel pivot at (50, 50) on screen, half scale, anchor point
    // at the panel's top-right corner), so a later re-layout keeps the marker where it was put.
    ExpectNear(marker->anchoredPosition(), {(333 - 50) * 2 - 300, (444 - 50) * 2 - 300});
    marker->Relayout();
    ExpectNear(XY(marker->position()), {333, 444});
    // Setting the local position works the same way.
    marker->SetLocalPosition({0, 0, 0});
    ExpectNear(XY(marker->position()), {50, 50});
    ExpectNear(marker->anchoredPosition(), {-300, -300});
}

TEST(RectTransform, ReparentingKeepsTheScreenPosition) {
    UiScene ui;
    RectTransform* a = ui.Rect("a", {-200, 0}, {300, 300});
    RectTransform* b = ui.Rect("b", {300, 500}, {200, 200}, nullptr, {0, 0}, {1, 1});
    RectTransform* item = ui.Rect("item", {10, 10}, {50, 50}, a);
    Vector2 before = XY(item->position());
    item->SetParent(b);
    ExpectNear(XY(item->position()), before);
    b->SetAnchoredPosition({300, 600});
    ExpectNear(XY(item->position()), before + Vector2{0, 100});
}

TEST(RectTransform, ScreenPointHelpers) {
    UiScene ui(540, 1170);
    RectTransform* r = ui.Rect("r", {0, 0}, {200, 100});  // screen 220..320 × 560..610
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*r, {320, 610}, local));
    ExpectNear(local, {100, 50});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*r, {221, 561}));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*r, {320, 610}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*r, {321, 585}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*r, {270, 559}));

    // Turned a quarter about z, the rectangle stands upright.
    r->SetLocalEulerAngles({0, 0, 90});
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*r, {270, 585 + 45}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*r, {310, 585}));

    // Squashed to nothing (a title opening from scale 0), it holds no point at all.
    r->SetLocalEulerAngles({0, 0, 0});
    r->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*r, {270, 585}));
}

TEST(RectTransform, CanvasFollowsAScreenResize) {
    UiScene ui;
    RectTransform* bar = ui.Rect("bar", {0, 0}, {0, 100}, nullptr, {0, 1}, {1, 1}, {0.5f, 1});
    ExpectNear(bar->worldCorners()[2], {1080, 2340});
    Screen::SetSize(540, 1000);
    ui.canvas->Refresh();
    EXPECT_FLOAT_EQ(Canvas::scaleFactor(), 0.5f);
    ExpectNear(bar->worldCorners()[0], {0, 950});
    ExpectNear(bar->worldCorners()[2], {540, 1000});
}

TEST(RectTransform, OffsetsMatchTheAnchoredPositionAndSize) {
    UiScene ui;
    RectTransform* r = ui.Rect("r", {0, 0}, {0, 0}, nullptr, {0, 0}, {1, 1});
    r->SetOffsetMin({10, 20});
    r->SetOffsetMax({-30, -40});
    ExpectNear(r->size(), {1080 - 40, 2340 - 60});
    ExpectNear(r->worldCorners()[0], {10, 20});
    ExpectNear(r->worldCorners()[2], {1050, 2300});
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    ExpectNear(r->size(), {500, 2280});
}

// A bar that follows something on screen moves every frame while nobody reads the rectangles
// below it; whenever they are read they must stand where the last move put them.
TEST(RectTransform, RectanglesBelowAMovedOneFollowEveryMoveUntilRead) {
    UiScene ui(540, 1170);
    RectTransform* bar = ui.Rect("bar", {0, 0}, {200, 40}, nullptr, {0, 0}, {0, 0}, {0, 0});
    RectTransform* area = ui.Rect("area", {0, 0}, {0, 0}, bar, {0, 0}, {1, 1}, {0, 0});
    RectTransform* fill = ui.Rect("fill", {0, 0}, {0, 0}, area, {0, 0}, {0.5f, 1}, {0, 0});
    ExpectNear(fill->worldCorners()[2], {50, 20});
    bar->SetPosition({100, 100, 0});
    bar->SetPosition({200, 300, 0});
    ExpectNear(fill->worldCorners()[0], {200, 300});
    ExpectNear(fill->worldCorners()[2], {250, 320});
    // Read the middle one only: the one below it was left marked by the next moves.
    ExpectNear(area->worldCorners()[0], {200, 300});
    bar->SetLocalPosition(bar->localPosition() + Vector3{10, 0, 0});
    bar->SetLocalPosition(bar->localPosition() + Vector3{10, 0, 0});
    ExpectNear(fill->worldCorners()[0], {210, 300});  // half a pixel per reference unit
    ExpectNear(area->worldRect().min(), {210, 300});
}
