/*
 * Checks how queued pointer and key input becomes per-frame state. Each test pushes events into
 * the scene's Input service, runs frames through the loop, and then reads the held, pressed and
 * released flags, the position and the events the frame applied. A push alone changes none of this
 * state, so the order of pushes and frames is what each test is about.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/loop/FrameLoop.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    Scene scene;
    FrameLoop loop{scene};
    // Taken from the scene's services, so scene must stay declared above both the loop and this
    // reference.
    Input& input = scene.Service<Input>();
    void Frame() { loop.RunFrame(1.0 / 60.0); }
};

}  // namespace

TEST_F(InputTest, EventsApplyAtTheNextFrameStart) {
    input.PushDown({10, 20});
    EXPECT_FALSE(input.pointerHeld());
    Frame();
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_TRUE(input.pointerPressedThisFrame());
    EXPECT_EQ(input.pointerPosition(), (Vector2{10, 20}));
    input.PushMove({15, 25});
    input.PushMove({30, 40});
    Frame();
    EXPECT_FALSE(input.pointerPressedThisFrame());
    EXPECT_EQ(input.frameEvents().size(), 2u);
    EXPECT_EQ(input.pointerPosition(), (Vector2{30, 40}));
    input.PushUp({31, 41});
    Frame();
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_TRUE(input.pointerReleasedThisFrame());
    Frame();
    EXPECT_FALSE(input.pointerReleasedThisFrame());
    EXPECT_TRUE(input.frameEvents().empty());
}

// A press and a release pushed together are spread over two frames, so that whoever handles the
// press sees the pointer held; the rest keeps its order.
TEST_F(InputTest, OnePressOrReleasePerFrame) {
    // Frame 1 takes the press and the move and stops at the release; frame 2 takes the release at
    // (3, 3) and stops at the second press; frame 3 takes that press and leaves the queue empty.
    input.PushDown({1, 1});
    input.PushMove({2, 2});
    input.PushUp({3, 3});
    input.PushDown({4, 4});
    Frame();
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.frameEvents().size(), 2u);
    EXPECT_EQ(input.pointerPosition(), (Vector2{2, 2}));
    Frame();
    EXPECT_TRUE(input.pointerReleasedThisFrame());
    EXPECT_EQ(input.pointerPosition(), (Vector2{3, 3}));
    Frame();
    EXPECT_TRUE(input.pointerPressedThisFrame());
    EXPECT_FALSE(input.hasPendingEvents());
}

// The held state decides the kind: a release while the pointer is up and a press while it is down
// both come out as Move.
TEST_F(InputTest, ARepeatedPressOrStrayReleaseReadsAsAMove) {
    input.PushUp({5, 5});
    Frame();
    EXPECT_FALSE(input.pointerReleasedThisFrame());
    EXPECT_EQ(input.frameEvents().at(0).kind, PointerInput::Kind::Move);
    input.PushDown({6, 6});
    Frame();
    input.PushDown({7, 7});
    Frame();
    EXPECT_FALSE(input.pointerPressedThisFrame());
    EXPECT_EQ(input.frameEvents().at(0).kind, PointerInput::Kind::Move);
    EXPECT_TRUE(input.pointerHeld());
}

TEST_F(InputTest, ClickPressesThisFrameAndReleasesTheNext) {
    input.PushClick({100, 200});
    Frame();
    EXPECT_TRUE(input.pointerPressedThisFrame());
    EXPECT_TRUE(input.pointerHeld());
    Frame();
    EXPECT_TRUE(input.pointerReleasedThisFrame());
    EXPECT_EQ(input.pointerPosition(), (Vector2{100, 200}));
    Frame();
    EXPECT_FALSE(input.hasPendingEvents());
}

TEST_F(InputTest, KeysLastOneFrame) {
    input.PushKey(KeyCode::Escape);
    // A key waits for the frame start too, so it does not read as down right after the push.
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Return));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
}
