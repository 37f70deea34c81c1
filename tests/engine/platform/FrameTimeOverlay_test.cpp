// The frame-time read-out's figures: averaged over the last half second of frames, the worst
// frame of that window, frames per second from the frame times.
#include "engine/platform/FrameTimeOverlay.h"

#include <gtest/gtest.h>

#include "engine/render/CanvasDrawList.h"

namespace {

using engine::FrameTimeOverlay;

TEST(FrameTimeOverlayTest, FiguresCoverTheLastHalfSecondOnly) {
    FrameTimeOverlay o;
    // A stall a second ago, then 40 even frames of 10 ms (logic 2, render 6) with one of 30 ms.
    o.AddFrame(0.2, 200.0, 150.0, 40.0);
    double t = 1.0;
    for (int i = 0; i < 40; ++i) {
        const double ms = i == 20 ? 30.0 : 10.0;
        o.AddFrame(t += ms / 1000.0, ms, 2.0, 6.0);
    }
    const FrameTimeOverlay::Figures f = o.figures();
    EXPECT_EQ(f.frames, 40) << "the stall is more than half a second old";
    EXPECT_NEAR(f.frameMs, 420.0 / 40, 1e-9);
    EXPECT_DOUBLE_EQ(f.frameMaxMs, 30.0);
    EXPECT_NEAR(f.fps, 40 / 0.42, 1e-9);
    EXPECT_DOUBLE_EQ(f.logicMs, 2.0);
    EXPECT_DOUBLE_EQ(f.renderMs, 6.0);
    EXPECT_EQ(FrameTimeOverlay::TextFor(f).find("fps     95.2"), 0u) << FrameTimeOverlay::TextFor(f);
}

TEST(FrameTimeOverlayTest, DrawsABoxAndItsTextOnlyWhileShown) {
    FrameTimeOverlay o;
    engine::CanvasDrawList list;
    o.AddFrame(1.0, 16.0, 1.0, 5.0);
    o.Draw(list, 540, 1170);
    EXPECT_TRUE(list.empty());
    o.Toggle();
    o.Draw(list, 540, 1170);
    ASSERT_EQ(list.size(), 2u);
    // Top-left: the box's top edge is the screen's (y up).
    const engine::CanvasQuad& box = list.quads().at(0);
    EXPECT_FLOAT_EQ(box.corners[1].x, 0.0f);
    EXPECT_FLOAT_EQ(box.corners[1].y, 1170.0f);
    EXPECT_LT(box.color.a, 1.0f);
    EXPECT_NE(list.texts().at(0).text.find("render"), std::string::npos);
}

}  // namespace
