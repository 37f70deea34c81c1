// Bullet time end to end: while an aim runs slowed, the world's timers, tweens, pool delays and
// physics steps all run at a fifth of the speed, while the allowance itself is counted in real
// seconds; afterwards the aim goes on at normal speed until the release.
#include "GunsFixture.h"
#include "engine/core/Vector3.h"

namespace ironlane {
namespace {

using engine::Vector3;

constexpr int kFramesPerSecond = 60;  // the harness's real frame time is 1/60 s

class SlowMotionTest : public GunsTest {
protected:
    // Frames in which the right gun's heat jumped by a shot.
    int ShotsDuring(int frames) {
        int shots = 0;
        float heat = RightGun()->now_oh;
        for (int i = 0; i < frames; ++i) {
            game.Step();
            if (RightGun()->now_oh > heat + 0.1f) ++shots;
            heat = RightGun()->now_oh;
        }
        return shots;
    }
};

TEST_F(SlowMotionTest, EveryClockOfTheWorldRunsAtAFifthWhileTheAllowanceCountsRealSeconds) {
    StartGame({Skill::CannonAimBltUp});  // four real seconds of bullet time
    ASSERT_FLOAT_EQ(PlayerTankUnit::aimBlt_time, 4.0f);
    PlayerTankUnit* tank = Tank();
    engine::GameObject* tapMarker = game.Find(std::string(kStick) + "/ico_mg");

    // A tap starts the guns; its first bullet goes into the pool for two seconds of game time, and
    // the tap marker's scale tween hides it after 0.4 s.
    Tap(kStickX, kStickY);
    ASSERT_TRUE(RightGun()->shooting);
    ASSERT_TRUE(tapMarker->activeSelf());
    std::vector<ProjectileUnit*> early = Shots("Bullet_player");
    ASSERT_FALSE(early.empty());
    ProjectileUnit* firstBullet = early.back();

    const double gameStart = GameTime();
    const int64_t stepsStart = game.scene().time().fixedStepCount();
    const float zStart = tank->transform()->position().z;
    StartAim();  // frame 1 of the aim
    ASSERT_FLOAT_EQ(TimeScale(), 0.2f);

    // One real second into the aim: 0.2 s of game time, 10 physics steps, 2 m of driving; the tap
    // marker (0.4 s tween) still shows, the guns fired only once or twice.
    const int shots = ShotsDuring(kFramesPerSecond - 1);
    const double slowGame = GameTime() - gameStart;
    EXPECT_NEAR(slowGame, 0.2 + 2.0 / kFramesPerSecond, 0.01)
        << "the press frame and the aim's first ran at full speed";
    EXPECT_NEAR(double(game.scene().time().fixedStepCount() - stepsStart), slowGame / 0.02, 1.0);
    EXPECT_NEAR(tank->transform()->position().z - zStart, tank->move_speed * slowGame, 0.25f);
    EXPECT_TRUE(tapMarker->activeSelf()) << "its tween has run only a fifth of its time";
    EXPECT_GE(shots, 1);
    EXPECT_LE(shots, 2) << "the burst's interval is game time";

    // Three more real seconds: still bullet time; the bullet fired before the aim is still out
    // after four real seconds, as its two seconds in the pool are game seconds.
    game.Step(3 * kFramesPerSecond - 2);
    EXPECT_FLOAT_EQ(TimeScale(), 0.2f);
    EXPECT_TRUE(engine::Pools::Get("pool")->IsSpawned(firstBullet->gameObject()));
    EXPECT_FALSE(tapMarker->activeSelf()) << "its tween ended within the slowed time";

    // The allowance ends on real time: the next frames run at full speed, the aim goes on.
    int more = 0;
    while (TimeScale() < 0.5f && more < kFramesPerSecond) {
        game.Step();
        ++more;
    }
    EXPECT_LE(more, 3) << "four real seconds, to the frame";
    EXPECT_TRUE(JoyStickUtil::isdraging);
    const double normalStart = GameTime();
    game.Step(kFramesPerSecond);
    EXPECT_NEAR(GameTime() - normalStart, 1.0, 1e-3);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    Release(kStickX + 1.0f, kStickY);
    EXPECT_FALSE(tank->isloaded) << "the release fired";
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

TEST_F(SlowMotionTest, ABaseAllowanceIsOneRealSecondThenNormalTimeUntilRelease) {
    StartGame();
    ASSERT_FLOAT_EQ(PlayerTankUnit::aimBlt_time, 1.0f);
    StartAim();
    int slowFrames = 1;
    while (TimeScale() < 0.5f && slowFrames < 10 * kFramesPerSecond) {
        game.Step();
        if (TimeScale() < 0.5f) ++slowFrames;
    }
    EXPECT_NEAR(slowFrames, kFramesPerSecond, 1) << "one real second of bullet time";
    // The reload after the release counts game time at full speed again.
    game.Step(30);
    EXPECT_TRUE(JoyStickUtil::isdraging);
    Release(kStickX + 1.0f, kStickY);
    const double shot = GameTime();
    while (!Tank()->isloaded && GameTime() - shot < 5.0) game.Step();
    EXPECT_NEAR(GameTime() - shot, 2.0, 1.0 / kFramesPerSecond + 1e-4);
}

}  // namespace
}  // namespace ironlane
