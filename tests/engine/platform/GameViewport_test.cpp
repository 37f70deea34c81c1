// Where the game's portrait picture sits in a window, and how pointer positions map into it.
#include "engine/platform/GameViewport.h"

#include <gtest/gtest.h>

namespace {

using engine::GameViewport;
using engine::Vector2;

TEST(GameViewportTest, FitsThePortraitPictureInTheMiddleOfTheWindow) {
    struct Case {
        int aspectW, aspectH;
        bool exact;
        int windowW, windowH;
        int x, y, w, h;
    } cases[] = {
        {1080, 2340, false, 540, 1170, 0, 0, 540, 1170},   // the default window: no bars
        {1080, 2340, false, 1280, 720, 474, 0, 332, 720},  // landscape: bars left and right
        {1080, 2340, false, 720, 720, 194, 0, 332, 720},   // square
        {1080, 2340, false, 540, 1400, 0, 0, 540, 1400},   // a taller phone shape keeps it all
        {1080, 2340, true, 540, 1400, 0, 115, 540, 1170},  // a replay keeps its script's shape
        {1080, 1920, true, 540, 1170, 0, 105, 540, 960},  {1080, 2340, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        GameViewport v;
        v.SetAspect(c.aspectW, c.aspectH, c.exact);
        v.SetWindow(c.windowW, c.windowH);
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        EXPECT_EQ(v.rect().x, c.x);
        EXPECT_EQ(v.rect().y, c.y);
        EXPECT_EQ(v.rect().width, c.w);
        EXPECT_EQ(v.rect().height, c.h);
    }
}

TEST(GameViewportTest, PointerMapsIntoThePictureAndPressesOnTheBarsAreDropped) {
    GameViewport v;
    v.SetWindow(1280, 720);  // picture at x 474..806
    // A press on the picture arrives moved by the bar's width.
    auto down = v.PointerDown({500.0f, 100.0f});
    ASSERT_TRUE(down);
    EXPECT_FLOAT_EQ(down->x, 26.0f);
    EXPECT_FLOAT_EQ(down->y, 100.0f);
    // Dragged onto the right bar it stays on the picture's edge, and releases there.
    auto move = v.PointerMove({1200.0f, 800.0f});
    ASSERT_TRUE(move);
    EXPECT_FLOAT_EQ(move->x, 331.0f);
    EXPECT_FLOAT_EQ(move->y, 719.0f);
    auto up = v.PointerUp({1200.0f, 50.0f});
    ASSERT_TRUE(up);
    EXPECT_FLOAT_EQ(up->x, 331.0f);
    // A press on a bar, its drag and its release are not the game's.
    EXPECT_FALSE(v.PointerDown({100.0f, 300.0f}));
    EXPECT_FALSE(v.PointerMove({600.0f, 300.0f}));
    EXPECT_FALSE(v.PointerUp({600.0f, 300.0f}));
    // Nor is a move with nothing pressed.
    EXPECT_FALSE(v.PointerMove({600.0f, 300.0f}));
}

TEST(GameViewportTest, ResizingTheWindowRefitsThePicture) {
    GameViewport v;
    v.SetAspect(1080, 2340, true);
    v.SetWindow(540, 1170);
    EXPECT_EQ(v.rect().width, 540);
    v.SetWindow(1170, 540);
    EXPECT_EQ(v.rect().height, 540);
    EXPECT_EQ(v.rect().width, 249);
    EXPECT_EQ(v.rect().x, (1170 - 249) / 2);
    auto p = v.PointerDown({float(v.rect().x), 0.0f});
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->x, 0.0f);
}

}  // namespace
