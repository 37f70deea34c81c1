#include "controls/JoyStickUtil.h"

#include <cmath>

#include "ControlsFixture.h"
#include "engine/audio/LowPassFilter.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/GameTools.h"
#include "tank/PlayerTankUnit.h"

namespace ironlane {
namespace {

using Aim = ControlsTest;

TEST_F(Aim, OnePixelMoveStartsAnAimAndItsReleaseFiresTheMainGunNotTheGuns) {
    game.PointerDown(kStickX, kStickY);
    game.Step();
    ASSERT_EQ(Pressed(), game.Find(kStick)) << "the stick's area must take the press";
    EXPECT_FALSE(JoyStickUtil::isdraging) << "a still press is not an aim yet";

    game.PointerMove(kStickX + 1.0f, kStickY);
    game.Step();
    EXPECT_TRUE(JoyStickUtil::isdraging);
    EXPECT_FLOAT_EQ(TimeScale(), 0.2f);
    EXPECT_TRUE(Marker("ico_cann")->activeSelf());
    EXPECT_TRUE(game.Find(std::string(kStick) + "/ico_cann/Slider")->activeSelf())
        << "the gauge shows while aiming";
    EXPECT_GE(drags, 1) << "every aim frame reports the aim point";

    game.PointerUp(kStickX + 1.0f, kStickY);
    game.Step();
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(lastUp, engine::Vector3(0, 0, 1)) << "the release always carries world forward";
    EXPECT_EQ(stick->GetFireDir(), engine::Vector3(0, 0, 1));
    EXPECT_FALSE(JoyStickUtil::isdraging);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(game.Find(std::string(kStick) + "/ico_cann/Slider")->activeSelf());

    // The camera is on its way to the aiming view, starts back 0.4 s after the release and gets
    // there; the aim marker has faded and hidden by then.
    EXPECT_GT(CameraDistanceTo("NomalCamPos"), 0.01f);
    game.StepSeconds(0.35);
    EXPECT_LT(CameraDistanceTo("AimCamPos"), 0.01f);
    game.StepSeconds(0.2);
    EXPECT_GT(CameraDistanceTo("AimCamPos"), 0.01f);
    EXPECT_FALSE(Marker("ico_cann")->activeSelf());
    game.StepSeconds(1.7);  // past the main gun's reload as well
    EXPECT_LT(CameraDistanceTo("NomalCamPos"), 0.01f);

    // A second aim hands over the same direction again.
    game.PointerDown(kStickX, kStickY);
    game.Step();
    game.PointerMove(kStickX, kStickY + 40.0f);
    game.Step(3);
    game.PointerUp(kStickX, kStickY + 40.0f);
    game.Step();
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(lastUp, engine::Vector3(0, 0, 1));
    EXPECT_EQ(taps, 0);
}

TEST_F(Aim, TheAimPointIsTheGroundUnderAScreenPointAboveTheFinger) {
    engine::Vector3 aimed;
    stick->OnStickDragEvent.Add(&aimed, [&aimed](engine::Vector3 p) { aimed = p; });
    float tankZ = GameTools::Init()->player->transform()->position().z;

    game.PointerDown(kStickX, 900.0f);
    game.Step();
    game.PointerMove(kStickX, 901.0f);
    game.Step(40);  // the camera has reached its aiming view
    engine::Vector3 nearer = aimed;
    EXPECT_FALSE(nearer == engine::Vector3::zero()) << "the ray met the ground";
    EXPECT_GT(nearer.z, tankZ);
    EXPECT_NEAR(nearer.x, GameTools::Init()->player->transform()->position().x, 1.0f) << "straight ahead";
    // The aim marker sits 240 reference pixels above the finger.
    EXPECT_NEAR(Marker("ico_cann")->transform()->position().y, 901.0f + 240.0f, 0.01f);

    game.PointerMove(kStickX + 200.0f, 1300.0f);
    game.Step();
    EXPECT_GT(aimed.z, nearer.z) << "higher on the screen is farther down the track";
    EXPECT_GT(aimed.x, nearer.x) << "and to the right is to the right";
    game.PointerUp(kStickX + 200.0f, 1300.0f);
    game.Step();
    stick->OnStickDragEvent.Remove(&aimed);
}

TEST_F(Aim, StillPressIsATapThatShowsTheGunMarkerAtTheReleasePoint) {
    game.PointerDown(kStickX, kStickY);
    game.Step(3);
    game.PointerUp(kStickX, kStickY);
    game.Step();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(ups, 0);
    EXPECT_FALSE(JoyStickUtil::isdraging);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    engine::GameObject* mg = Marker("ico_mg");
    ASSERT_TRUE(mg->activeSelf());
    engine::Vector3 at = mg->transform()->position();
    EXPECT_NEAR(at.x, kStickX, 0.01f);
    EXPECT_NEAR(at.y, kStickY, 0.01f);

    // A second tap before the fade has ended restarts the marker, opaque, at the new point.
    game.StepSeconds(0.2);
    game.PointerDown(300.0f, 1000.0f);
    game.Step();
    game.PointerUp(300.0f, 1000.0f);
    game.Step();
    EXPECT_EQ(taps, 2);
    EXPECT_NEAR(mg->transform()->position().x, 300.0f, 0.01f);
    EXPECT_GT(mg->GetComponent<engine::Image>()->color().a, 0.9f);
    EXPECT_LT(mg->transform()->localScale().x, 1.2f);

    // Its own scale tween hides it after 0.4 s at its rest scale.
    game.StepSeconds(0.45);
    EXPECT_FALSE(mg->activeSelf());
    EXPECT_FLOAT_EQ(mg->transform()->localScale().x, 1.0f);
}

TEST_F(Aim, AllowanceCountsRealTimeThenTheAimGoesOnAtNormalSpeedUntilRelease) {
    // A game starts with the base allowance of one real second.
    game.PointerDown(kStickX, kStickY);
    game.Step();
    game.PointerMove(kStickX + 1.0f, kStickY);
    game.Step();
    ASSERT_FLOAT_EQ(TimeScale(), 0.2f);

    // Frames of 1/60 s of real time each: bullet time holds for the second's 60 frames.
    double gameStart = game.scene().time().time();
    int slowFrames = 1;  // the aim's first frame already ran slowed
    while (TimeScale() < 0.5f && slowFrames < 200) {
        game.Step();
        if (TimeScale() < 0.5f) ++slowFrames;
    }
    EXPECT_NEAR(slowFrames, 60, 1);
    EXPECT_NEAR(game.scene().time().time() - gameStart, 1.0 * 0.2, 0.02) << "a fifth of the speed";

    // Still held: normal time, frame after frame, and the gauge follows its rule below zero.
    game.Step(30);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(JoyStickUtil::isdraging);
    engine::Slider* gauge = GameTools::Init()->sld_bltiming;
    ASSERT_TRUE(gauge);
    float blt = game.Field(kStick, "JoyStickUtil", "blt_timer").get<float>();
    EXPECT_LT(blt, -0.4f);
    EXPECT_NEAR(gauge->transform()->eulerAngles().z, std::fmod(blt * 90.0f + 360.0f, 360.0f), 0.05f);

    // The music was muffled towards 400 Hz and opens again; the release tweens it to 22000 Hz.
    engine::LowPassFilter* filter = GameTools::Init()->bgmPassFilter;
    ASSERT_TRUE(filter);
    game.PointerUp(kStickX + 1.0f, kStickY);
    game.Step();
    EXPECT_EQ(ups, 1);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    game.StepSeconds(0.25);
    EXPECT_FLOAT_EQ(filter->cutoffFrequency(), 22000.0f);
    EXPECT_FLOAT_EQ(game.Field(kStick, "JoyStickUtil", "blt_timer").get<float>(), 1.0f)
        << "refilled at the end";
}

TEST_F(Aim, BulletTimeMufflesTheMusicAFifthOfTheWayEachFrame) {
    engine::LowPassFilter* filter = GameTools::Init()->bgmPassFilter;
    ASSERT_TRUE(filter);
    filter->SetCutoffFrequency(22000.0f);
    game.PointerDown(kStickX, kStickY);
    game.Step();
    game.PointerMove(kStickX + 1.0f, kStickY);
    game.Step();
    EXPECT_NEAR(filter->cutoffFrequency(), 22000.0f + (400.0f - 22000.0f) * 0.2f, 0.5f);
    game.Step();
    EXPECT_NEAR(filter->cutoffFrequency(), 400.0f + 21600.0f * 0.64f, 0.5f);
}

TEST_F(Aim, WhileReloadingADragNeitherSlowsTimeNorMovesTheCameraButATapStillCounts) {
    engine::Vector3 before = CameraPos();
    stick->SetActjoystick(false);
    game.PointerDown(kStickX, kStickY);
    game.Step();
    game.PointerMove(kStickX + 30.0f, kStickY + 30.0f);
    game.Step();
    game.PointerMove(kStickX + 60.0f, kStickY + 60.0f);
    game.Step(5);
    EXPECT_FALSE(JoyStickUtil::isdraging);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(CameraPos(), before);
    EXPECT_FALSE(Marker("ico_cann")->activeSelf());
    game.PointerUp(kStickX + 60.0f, kStickY + 60.0f);
    game.Step();
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(taps, 0) << "a press that moved is not a tap";

    game.PointerDown(kStickX, kStickY);
    game.Step();
    game.PointerUp(kStickX, kStickY);
    game.Step();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(ups, 0);
}

TEST_F(Aim, ResetForgetsTheAimButLeavesTimeAsItIs) {
    game.PointerDown(kStickX, kStickY);
    game.Step();
    game.PointerMove(kStickX + 1.0f, kStickY);
    game.Step();
    ASSERT_TRUE(JoyStickUtil::isdraging);
    stick->ResetSTK();
    EXPECT_FALSE(JoyStickUtil::isdraging);
    EXPECT_FALSE(Marker("ico_cann")->activeSelf());
    game.Step();
    EXPECT_FLOAT_EQ(TimeScale(), 0.2f) << "the reset does not restore the time scale";
    game.PointerUp(kStickX + 1.0f, kStickY);
    game.Step();
    EXPECT_EQ(ups, 0) << "no aim is in progress any more";
}

}  // namespace
}  // namespace ironlane
