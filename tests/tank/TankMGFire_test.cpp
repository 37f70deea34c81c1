// The machine guns played by taps on the aim stick and the steering pad: a tap switches them, the
// left gun follows the right half an interval later, and every hit scores and shows its hint.
#include <cmath>
#include <string>

#include "GunsFixture.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "units/EnemyUnit.h"

namespace ironlane {
namespace {

using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

using TankMGFireTest = GunsTest;

TEST_F(TankMGFireTest, AStillPressOnTheStickIsATapThatSwitchesTheGunsOnOnceAndMarksTheReleasePoint) {
    StartGame();
    ASSERT_FALSE(RightGun()->shooting);
    Tap(kStickX, kStickY);
    EXPECT_TRUE(RightGun()->shooting);
    EXPECT_EQ(Shots("Bullet_player").size(), 1u) << "the first bullet leaves at once, and only one";
    EXPECT_TRUE(Shots("CannonBall").empty()) << "a tap is not an aim";
    EXPECT_TRUE(Tank()->isloaded);
    EXPECT_FALSE(JoyStickUtil::isdraging);
    engine::GameObject* marker = game.Find(std::string(kStick) + "/ico_mg");
    ASSERT_TRUE(marker->activeSelf());
    EXPECT_NEAR(marker->transform()->position().x, kStickX, 0.01f);
    EXPECT_NEAR(marker->transform()->position().y, kStickY, 0.01f);

    // The burst goes on by itself at the gun's interval.
    game.StepSeconds(0.5);
    EXPECT_TRUE(RightGun()->shooting);
    EXPECT_GE(Shots("Bullet_player").size(), 3u);

    // A tap on the steering pad switches them off again.
    Tap(kPadX, kPadY);
    EXPECT_FALSE(RightGun()->shooting);
    const size_t flying = Shots("Bullet_player").size();
    game.StepSeconds(0.3);
    EXPECT_LE(Shots("Bullet_player").size(), flying) << "no new bullets";
}

TEST_F(TankMGFireTest, ATapWithoutControlSwitchesNothing) {
    StartGame();
    PlayerTankUnit::isPlayerAct = false;  // as at a station or after a loss
    Tap(kStickX, kStickY);
    EXPECT_FALSE(RightGun()->shooting);
    EXPECT_TRUE(Shots("Bullet_player").empty());
}

TEST_F(TankMGFireTest, WithTwoGunsTheLeftGunsFirstShotComesHalfAnIntervalAfterTheRights) {
    StartGame({Skill::DoubleMg});
    ASSERT_TRUE(Tank()->isDoubleMg);
    ASSERT_TRUE(LeftGun()->gameObject()->activeInHierarchy());
    const float half = RightGun()->shoot_intrv * 0.5f;
    ASSERT_FLOAT_EQ(half, 0.075f);

    Tap(kStickX, kStickY);
    const double tapped = GameTime();
    EXPECT_TRUE(RightGun()->shooting);
    EXPECT_FALSE(LeftGun()->shooting);
    EXPECT_FLOAT_EQ(LeftGun()->now_oh, 0.0f);
    while (!LeftGun()->shooting && GameTime() - tapped < 1.0) game.Step();
    const double after = GameTime() - tapped;
    EXPECT_GE(after, half - 1e-4);
    EXPECT_LE(after, half + kFrame + 1e-4);
    EXPECT_GT(LeftGun()->now_oh, 0.0f) << "its first shot left with the switch";

    // One tap switches both off again, the left half an interval after the right.
    Tap(kStickX, kStickY);
    EXPECT_FALSE(RightGun()->shooting);
    EXPECT_TRUE(LeftGun()->shooting);
    game.StepSeconds(half + kFrame);
    EXPECT_FALSE(LeftGun()->shooting);
}

TEST_F(TankMGFireTest, ABulletHitScoresTheTruncatedDamageAndShowsItsHintBesideTheGunCursor) {
    StartGame();
    PlayerTankUnit* tank = Tank();
    tank->StopTask(tank->rushingScroe);  // only the hits score here
    RightGun()->shoot_dmg = 9.99f;
    const Vector3 p = tank->transform()->position();
    engine::GameObject* bunker = engine::Pools::Get("pool")->Spawn(
        "Prefab/en_Bunker", {p.x, 0.0f, p.z + 25.0f}, engine::Quaternion::identity());
    ASSERT_NE(bunker, nullptr);
    const std::string name = bunker->GetComponent<EnemyUnit>()->unitKillHint;
    const int scoreBefore = GameController::score;

    Tap(kPadX, kPadY);
    ASSERT_TRUE(RightGun()->shooting);
    // Every bullet in flight reports its damage exactly.
    for (int i = 0; i < 120 && HintLines("PlayerMGAim").empty(); ++i) {
        for (ProjectileUnit* b : Shots("Bullet_player")) b->randcof = 0.0f;
        game.Step();
    }
    std::vector<engine::GameObject*> lines = HintLines("PlayerMGAim");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(GameController::score, scoreBefore + 9 * static_cast<int>(lines.size()));
    auto* text = lines[0]->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), name + "   <size=42>+9</size>");
    EXPECT_TRUE(HintLines("PlayerTankAim").empty()) << "a bullet's hint goes by the gun cursor";
    Tap(kPadX, kPadY);
}

}  // namespace
}  // namespace ironlane
