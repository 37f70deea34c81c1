// The fighter plane: height on spawn, the dive, the pull-up and its despawn, the propeller, the guns.
#include <cmath>

#include "CombatFixture.h"
#include "engine/core/Quaternion.h"
#include "tank/MGUnit.h"
#include "units/EnemyZeroFighter.h"

namespace ironlane {

namespace {

using engine::Quaternion;
using engine::Vector3;

const std::string kPlane = "Prefab/en_ZeroFighter";
// Degrees per radian (180 / pi): the angles from atan are radians, eulerAngles gives degrees.
constexpr float kDeg = 57.29578f;

}  // namespace

class ZeroFighterTest : public CombatTest {
protected:
    EnemyZeroFighter* Plane(Vector3 at) { return SpawnEnemy<EnemyZeroFighter>(kPlane, at); }
    float StepTime() { return game.scene().time().deltaTime(); }
};

// The requested height is dropped while x and z are kept: 0, 12 and 80 all end at 50. Despawning
// at the end of each round lets a pool hand the same object back, so a pullUp left over from an
// earlier life would show.
TEST_F(ZeroFighterTest, EverySpawnPutsThePlaneAtHeight50WithTheGunsReady) {
    for (float h : {0.0f, 12.0f, 80.0f}) {  // the first makes the object, the others may reuse it
        EnemyZeroFighter* p = Plane({2, h, 300});
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->transform()->position(), Vector3(2, 50, 300)) << h;
        EXPECT_FALSE(p->pullUp);
        EXPECT_FLOAT_EQ(p->atk_range, 80.0f);
        for (MGUnit* gun : {p->mgL, p->mgR}) {
            ASSERT_NE(gun, nullptr);
            EXPECT_FLOAT_EQ(gun->shoot_intrv, 0.12f);
            EXPECT_EQ(gun->bullte, "Prefab/Bullet_enemy");
        }
        Pool()->Despawn(p->gameObject());
    }
}

TEST_F(ZeroFighterTest, ThePlanePitchesAlongItsLineOfSightAndDivesAtTwiceTheAngle) {
    // 100 ahead of the tank (at the origin) and 50 above it: a = atan(0.5).
    EnemyZeroFighter* p = Plane({0, 0, 100});
    const Vector3 before = p->transform()->position();
    // Called directly, so exactly one update runs, and the pitch and the move both derive from the
    // spawn point.
    p->FixedUpdate();
    const float a = std::atan(0.5f);
    // Euler angles are read here as 0 to 360, so a nose raised by 26.57° shows as 333.43.
    EXPECT_NEAR(p->transform()->eulerAngles().x, 360.0f - a * kDeg, 1e-3f) << "nose up by 26.57°";
    const Vector3 moved = p->transform()->position() - before;
    const float dt = StepTime();
    EXPECT_NEAR(moved.magnitude(), 14.0f * dt, 1e-4f);
    // The plane moves down and towards smaller z, so both parts are negated to get a positive
    // angle below the horizon: 2 * 26.57 = 53.13.
    EXPECT_NEAR(std::atan2(-moved.y, -moved.z) * kDeg, 2 * a * kDeg, 1e-2f) << "a 53.13° dive";
    EXPECT_NEAR(moved.x, 0.0f, 1e-6f);
}

TEST_F(ZeroFighterTest, TheFloorBelowStartsOnePullUpAndTheTwoSecondDespawn) {
    EnemyZeroFighter* p = Plane({0, 0, 200});
    // Set after the spawn, because spawning would put the plane back at 50.
    p->transform()->SetPosition({0, 3.0f, 200});  // the box 2.4 below reaches the floor at 0
    const int timers = Pool()->timerCount();
    p->FixedUpdate();
    EXPECT_TRUE(p->pullUp);
    EXPECT_EQ(Pool()->timerCount(), timers + 1);
    p->FixedUpdate();
    EXPECT_EQ(Pool()->timerCount(), timers + 1) << "once per spawn";

    // The checks fall at 0.9 s, after the 0.8 s turn has ended, at 1.4 s, while the plane must
    // still be there, and at 2.05 s, just past the despawn.
    game.StepSeconds(0.9);
    EXPECT_NEAR(p->transform()->eulerAngles().x, 62.0f, 1e-2f) << "turned to pitch 62 in 0.8 s";
    const float y = p->transform()->position().y;
    game.StepSeconds(0.5);
    EXPECT_GT(p->transform()->position().y, y) << "climbing";
    EXPECT_TRUE(Spawned(p));
    game.StepSeconds(0.65);
    EXPECT_FALSE(Spawned(p)) << "gone 2 s after the pull-up began";
}

TEST_F(ZeroFighterTest, APlaneShotDownInItsPullUpGoesAtOnceAndTheOldTimerLapses) {
    EnemyZeroFighter* p = Plane({0, 0, 200});
    p->transform()->SetPosition({0, 3.0f, 200});
    p->FixedUpdate();
    ASSERT_TRUE(p->pullUp);
    // Half a second in, both the 0.8 s turn and the 2 s despawn are still pending when the plane
    // is shot down.
    game.StepSeconds(0.5);
    const int fx = CountActive("BigExplosionEffect");
    p->OnHitOthers(p->max_hp, 0.0f, nullptr);
    EXPECT_FALSE(Spawned(p));
    EXPECT_EQ(CountActive("BigExplosionEffect"), fx + 1);

    // The next spawn (the same object where pools reuse them) is not taken by the first timer.
    EnemyZeroFighter* again = Plane({0, 0, 300});
    if (kPoolsReuse) {
        EXPECT_EQ(again, p);
    }
    EXPECT_FALSE(again->pullUp);
    // The first timer had 1.5 s left, so 2 s take the new plane well past the moment it would have
    // fired.
    game.StepSeconds(2.0);
    EXPECT_TRUE(Spawned(again));
    // A diving plane has its nose up, which reads between 270 and 360. The old turn would have
    // left it at 62.
    EXPECT_GT(again->transform()->eulerAngles().x, 270.0f) << "diving again, not turned by the old tween";
}

TEST_F(ZeroFighterTest, ThePropellerTurns200DegreesEveryPhysicsStepWhateverTheTimeScale) {
    EnemyZeroFighter* p = Plane({0, 0, 300});
    for (float scale : {1.0f, 0.2f}) {
        // If the turn were scaled by time, the second round would give 40 degrees instead of 200.
        game.scene().time().SetTimeScale(scale);
        const Quaternion before = p->propeller->localRotation();
        p->FixedUpdate();
        const Quaternion want = before * Quaternion::AngleAxis(200.0f, Vector3::right());
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared: close to 1 means equal.
        EXPECT_GT(std::abs(Quaternion::Dot(p->propeller->localRotation(), want)), 1.0f - 1e-5f) << scale;
    }
    game.scene().time().SetTimeScale(1.0f);
}

TEST_F(ZeroFighterTest, InRangeBothGunsFireEvery012SecondsWithinTheSpreadTowardsTheTank) {
    // Spawning lifts the plane to 50, so its straight distance to the tank is sqrt(60² + 50²),
    // about 78.1, only just within 80.
    EnemyZeroFighter* p = Plane({0, 0, 60});  // within 80 of the tank: the guns open fire
    game.Step(1);
    ASSERT_TRUE(p->Can_atk());
    for (MGUnit* gun : {p->mgL, p->mgR}) {
        EXPECT_TRUE(gun->shooting);
        EXPECT_EQ(gun->recoilNum, engine::Vector2(-0.06f, 0.06f));
    }
    const int before = CountActive("Bullet_enemy");
    game.StepSeconds(0.95);
    // Each gun: its first shot at once, then one every 0.12 s.
    const int shots = CountActive("Bullet_enemy") - before;
    // 0.95 s holds seven full intervals of 0.12 s, so about eight shots a gun. The bounds of 6 and
    // 9 leave room for shots that wait for a frame and for a first shot already counted in before.
    EXPECT_GE(shots, 2 * 6);
    EXPECT_LE(shots, 2 * 9);
    for (engine::GameObject* go : Named("Bullet_enemy")) {
        if (!go->activeInHierarchy()) continue;
        auto* b = go->GetComponent<ProjectileUnit>();
        EXPECT_LT(b->fly_dir.z, 0.0f) << "towards the tank, behind the plane's own forward axis";
        EXPECT_LT(b->fly_dir.y, 0.0f) << "and down at it";
    }
}

}  // namespace ironlane
