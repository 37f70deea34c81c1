/*
 * Plays the steering pad through pointer events in a running game and reads back two results: the
 * turn input in GameTools' touchUtil, from -1 to 1, and the knob's offset from the pad's middle. A
 * pointer event takes effect in the Step after it, so each one is followed by a Step before
 * anything is checked. The tap and aim-release counts come from the fixture's handlers and add up
 * over a whole test. The last test presses a ButtonPlus in the same way, with handlers of its own.
 */
#include "controls/TouchUtil.h"

#include "ControlsFixture.h"
#include "controls/ButtonPlus.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTools.h"

namespace ironlane {
namespace {

using Pad = ControlsTest;

// The pad is 680 reference pixels wide and centred: its ends are 340 px from the middle.
constexpr float kHalfTravel = 340.0f;

// Measured from the knob's anchor in reference pixels, so 0 is the middle and the ends are plus
// and minus kHalfTravel.
float KnobX(GameHarness& game) {
    auto* knob =
        dynamic_cast<engine::RectTransform*>(game.Find("Canvas/Game/PlayerCtrl/TouchUtil/stk")->transform());
    return knob->anchoredPosition().x;
}

TEST_F(Pad, DraggingPastEitherEndHoldsTheKnobThereAndTheInputAtOne) {
    game.PointerDown(kPadX, kPadY);
    game.Step();
    ASSERT_EQ(Pressed(), game.Find(kPad)) << "the pad's area must take the press";
    EXPECT_FLOAT_EQ(GameTools::Init()->touchUtil->raw_turn_dir, 0.0f)
        << "a press alone does not move the knob";

    // Half the travel gives half the input: 170 / 340 = 0.5.
    game.PointerMove(kPadX + 170.0f, kPadY);
    game.Step();
    EXPECT_NEAR(GameTools::Init()->touchUtil->raw_turn_dir, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(pad->GetTurnDir(), GameTools::Init()->touchUtil->raw_turn_dir);

    game.PointerMove(kPadX + 900.0f, kPadY + 50.0f);
    game.Step();
    EXPECT_NEAR(GameTools::Init()->touchUtil->raw_turn_dir, 1.0f, 1e-4f);
    EXPECT_NEAR(KnobX(game), kHalfTravel, 1e-3f);

    // An absolute x, left of the screen: 740 px from the middle, well past the 340 px end.
    game.PointerMove(-200.0f, kPadY);
    game.Step();
    EXPECT_NEAR(GameTools::Init()->touchUtil->raw_turn_dir, -1.0f, 1e-4f);
    EXPECT_NEAR(KnobX(game), -kHalfTravel, 1e-3f);

    game.PointerUp(-200.0f, kPadY);
    game.Step();
    EXPECT_FLOAT_EQ(KnobX(game), 0.0f) << "the knob jumps back at once";
    // The return runs at 1.2 per second, so a 1/60 s frame takes off only about 0.02.
    EXPECT_LT(GameTools::Init()->touchUtil->raw_turn_dir, -0.9f) << "the input glides back";
    EXPECT_EQ(taps, 0);
}

// Only the distance between press and release counts, not the path between them. The limit is
// exclusive: 9 px is a tap, 10 px is not, and -9.5 px shows that the side does not matter.
TEST_F(Pad, AReleaseWithinTenPixelsOfThePressIsATapEvenAfterSteering) {
    struct Case {
        float releaseDx;
        int taps;
    };
    for (Case c : {Case{0.0f, 1}, Case{9.0f, 1}, Case{10.0f, 0}, Case{-9.5f, 1}, Case{25.0f, 0}}) {
        taps = 0;
        game.PointerDown(kPadX, kPadY);
        game.Step();
        game.PointerMove(kPadX + 250.0f, kPadY);
        game.Step();
        ASSERT_GT(GameTools::Init()->touchUtil->raw_turn_dir, 0.5f) << "steered first";
        game.PointerMove(kPadX + c.releaseDx, kPadY);
        game.Step();
        game.PointerUp(kPadX + c.releaseDx, kPadY);
        game.Step();
        EXPECT_EQ(taps, c.taps) << "released " << c.releaseDx << " px from the press";
        EXPECT_EQ(ups, 0);
        // Longer than the full 0.83 s return, so the next case starts with the input at zero.
        game.StepSeconds(1.0);
    }
}

TEST_F(Pad, ATapWithoutDragLeavesTheInputAtZero) {
    game.PointerDown(kPadX + 100.0f, kPadY);
    game.Step();
    game.PointerUp(kPadX + 100.0f, kPadY);
    game.Step();
    EXPECT_EQ(taps, 1);
    EXPECT_FLOAT_EQ(GameTools::Init()->touchUtil->raw_turn_dir, 0.0f);
}

TEST_F(Pad, TheInputReturnsFromOneToZeroInAboutPointEightThreeSecondsAndFreezesOnANewPress) {
    game.PointerDown(kPadX, kPadY);
    game.Step();
    game.PointerMove(kPadX + 2000.0f, kPadY);
    game.Step();
    ASSERT_NEAR(GameTools::Init()->touchUtil->raw_turn_dir, 1.0f, 1e-4f);
    game.PointerUp(kPadX + 2000.0f, kPadY);
    game.Step();
    double released = game.scene().time().time();
    // The 2 s cap ends the loop if the input never reaches zero; the checks below then fail
    // instead of the test hanging.
    while (GameTools::Init()->touchUtil->raw_turn_dir > 0.0f && game.scene().time().time() - released < 2.0)
        game.Step();
    // 1 / 1.2 = 0.833 s, give or take the one frame by which the loop can miss the exact moment.
    EXPECT_NEAR(game.scene().time().time() - released, 1.0 / 1.2, 1.0 / 60.0 + 1e-3);
    EXPECT_FLOAT_EQ(GameTools::Init()->touchUtil->raw_turn_dir, 0.0f);

    // Again, and a press 0.3 s into the return stops the glide where it is.
    game.PointerDown(kPadX, kPadY);
    game.Step();
    game.PointerMove(kPadX + 2000.0f, kPadY);
    game.Step();
    game.PointerUp(kPadX + 2000.0f, kPadY);
    game.Step();
    // About 0.3 × 1.2 = 0.36 is gone by now, leaving the input near 0.64.
    game.StepSeconds(0.3);
    game.PointerDown(kPadX, kPadY);
    game.Step();
    float frozen = GameTools::Init()->touchUtil->raw_turn_dir;
    EXPECT_GT(frozen, 0.1f);
    EXPECT_LT(frozen, 0.9f);
    // Long enough for a glide still running to reach zero, so an unchanged value proves it
    // stopped.
    game.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(GameTools::Init()->touchUtil->raw_turn_dir, frozen)
        << "held without a drag: the input stays";
    game.PointerUp(kPadX, kPadY);
    game.Step();
}

TEST_F(Pad, DragsAreIgnoredDuringAnAim) {
    // The aim flag is class-wide and outlives a stick switched off mid-aim: the pad must not steer.
    JoyStickUtil::isdraging = true;
    game.PointerDown(kPadX, kPadY);
    game.Step();
    game.PointerMove(kPadX + 200.0f, kPadY);
    game.Step();
    EXPECT_FLOAT_EQ(GameTools::Init()->touchUtil->raw_turn_dir, 0.0f);
    EXPECT_FLOAT_EQ(KnobX(game), 0.0f);
}

TEST_F(Pad, ResetCentresTheKnobAndTheInput) {
    game.PointerDown(kPadX, kPadY);
    game.Step();
    // -120 / 340 is about -0.35.
    game.PointerMove(kPadX - 120.0f, kPadY);
    game.Step();
    ASSERT_LT(GameTools::Init()->touchUtil->raw_turn_dir, -0.3f);
    // Takes effect at once, with the pointer still down: no Step comes before the checks.
    pad->ResetSTK();
    EXPECT_FLOAT_EQ(GameTools::Init()->touchUtil->raw_turn_dir, 0.0f);
    EXPECT_FLOAT_EQ(KnobX(game), 0.0f);
}

// The repair button reports its presses and releases, and nothing while it is not interactable.
TEST_F(Pad, PushButtonRaisesItsPressAndReleaseActions) {
    const std::string path = "Canvas/Game/PlayerCtrl/btn_repair";
    auto* button = dynamic_cast<ButtonPlus*>(game.FindComponent(path, "ButtonPlus"));
    ASSERT_TRUE(button);
    int downs = 0, releases = 0;
    button->onPointerDown.Add(this, [&] { ++downs; });
    button->onPointerUp.Add(this, [&] { ++releases; });
    auto* rect = dynamic_cast<engine::RectTransform*>(game.Find(path)->transform());
    engine::Vector2 at = rect->worldCenter();

    for (bool interactable : {true, false}) {
        downs = releases = 0;
        button->SetInteractable(interactable);
        game.PointerDown(at.x, at.y);
        game.Step();
        EXPECT_EQ(downs, interactable ? 1 : 0);
        EXPECT_EQ(releases, 0);
        button->SetInteractable(interactable);
        game.PointerUp(at.x, at.y);
        game.Step();
        EXPECT_EQ(downs, interactable ? 1 : 0);
        EXPECT_EQ(releases, interactable ? 1 : 0);
    }
    // The handlers hold references to this test's local counters, so they must go before the
    // function returns.
    button->onPointerDown.Remove(this);
    button->onPointerUp.Remove(this);
}

}  // namespace
}  // namespace ironlane
