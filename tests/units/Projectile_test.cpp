// Shots: damage rolls, lifetime on game time, look-ahead and impact effects.
#include <cmath>

#include "CombatFixture.h"
#include "engine/render/TrailRenderer.h"

namespace ironlane {

using engine::Vector3;

class ProjectileTest : public CombatTest {};

TEST_F(ProjectileTest, AShellHitRollsOnceForTheEnemyAndOnceForTheReport) {
    EnemyUnit* target = SpawnEnemy(kBarrier, {0, 0, 30});
    target->max_hp = target->now_hp = 10000.0f;
    std::vector<float> reports;
    for (int i = 0; i < 5; ++i) {
        const float before = target->now_hp;
        ProjectileUnit* shell =
            ProjectileUnit::Fire(kShell, {0, 0.8f, 29}, Vector3::forward(), Recorder(reports), 80.0f);
        ASSERT_NE(shell, nullptr);
        // Read before the hit: the shell goes back to the pool in it (and is freed where pools do not
        // keep their objects).
        const float spread = shell->randcof;
        ASSERT_GT(spread, 0.0f);
        game.Step(2);  // a frame of 1/60 s does not always hold a physics step
        ASSERT_EQ(reports.size(), static_cast<size_t>(i + 1));
        const float lost = before - target->now_hp;
        EXPECT_NEAR(lost, 80.0f, spread);
        EXPECT_NEAR(reports.back(), 80.0f, spread);
        EXPECT_NE(lost, reports.back());  // two independent draws
    }
}

TEST_F(ProjectileTest, AShotLivesTwoSecondsOfGameTime) {
    // Fired sideways into empty space.
    ProjectileUnit* shot = ProjectileUnit::Fire(kPlayerBullet, {0, 30, 0}, Vector3::up(), nullptr, 10.0f);
    ASSERT_EQ(shot->lastTime, 2.0f);
    game.StepSeconds(1.95);
    EXPECT_TRUE(Spawned(shot));
    game.StepSeconds(0.1);
    EXPECT_FALSE(Spawned(shot));

    // In slow motion the same two seconds take ten real ones (600 frames of 1/60 s).
    game.scene().time().SetTimeScale(0.2f);
    shot = ProjectileUnit::Fire(kPlayerBullet, {0, 30, 0}, Vector3::up(), nullptr, 10.0f);
    game.Step(590);
    EXPECT_TRUE(Spawned(shot));
    game.Step(15);
    EXPECT_FALSE(Spawned(shot));
}

TEST_F(ProjectileTest, AnEarlyHitLeavesNoTimerForTheNextLife) {
    SpawnEnemy(kBarrier, {0, 0, 30});
    std::vector<float> reports;
    ProjectileUnit* shot =
        ProjectileUnit::Fire(kPlayerBullet, {0, 0.8f, 0}, Vector3::forward(), Recorder(reports), 10.0f);
    game.StepSeconds(0.6);  // 60 units/s: the hit comes at about 0.5 s
    ASSERT_EQ(reports.size(), 1u);
    ASSERT_FALSE(Spawned(shot));
    // Where the pool hands the same object out again, the first life's countdown must not end it.
    ProjectileUnit* again = ProjectileUnit::Fire(kPlayerBullet, {0, 30, 0}, Vector3::up(), nullptr, 10.0f);
    if (kPoolsReuse) {
        ASSERT_EQ(again, shot);
    }
    game.StepSeconds(1.9);
    EXPECT_TRUE(Spawned(again));
}

TEST_F(ProjectileTest, ZeroDamageKeepsTheShotsDamageAndAReportIsReplacedOnEveryFire) {
    ProjectileUnit* shot = ProjectileUnit::Fire(kPlayerBullet, {0, 30, 0}, Vector3::up(), nullptr, 33.0f);
    EXPECT_EQ(shot->dmg_base, 33.0f);
    engine::SpawnPool* pool = Pool();
    pool->Despawn(shot->gameObject());
    std::vector<float> reports;
    ProjectileUnit* again =
        ProjectileUnit::Fire(kPlayerBullet, {0, 30, 0}, Vector3::up(), Recorder(reports), 0.0f);
    if (kPoolsReuse) {
        ASSERT_EQ(again, shot);
        EXPECT_EQ(again->dmg_base, 33.0f);  // what its last life was given
    } else {
        EXPECT_EQ(again->dmg_base, 10.0f);  // a new shot: its template's
    }
    pool->Despawn(again->gameObject());
    again = ProjectileUnit::Fire(kPlayerBullet, {0, 30, 0}, Vector3::up(), nullptr, 0.0f);
    EXPECT_FALSE(static_cast<bool>(again->onHitEvent));
    // The tagged form gives its side.
    ProjectileUnit* tagged =
        ProjectileUnit::Fire(kPlayerBullet, {0, 40, 0}, Vector3::up(), "Enemy", nullptr, 1.0f);
    EXPECT_EQ(tagged->gameObject()->tag(), "Enemy");
    EXPECT_EQ(tagged->GetSelfTag(), "Enemy");
}

TEST_F(ProjectileTest, AShotThatSawNothingAheadHitsWithoutAnEffect) {
    SpawnEnemy(kBarrier, {0, 0, 30});
    std::vector<float> reports;
    // Spawned inside the barrier: its ray starts inside and meets nothing.
    ProjectileUnit::Fire(kPlayerBullet, {0, 0.8f, 30}, Vector3::forward(), Recorder(reports), 10.0f);
    game.Step(2);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(Named("BulletImpactStoneEffect").empty());
}

TEST_F(ProjectileTest, TheStoneEffectStaysOnTheEnemyAndMovesWithIt) {
    EnemyUnit* target = SpawnEnemy(kBarrier, {2, 0, 30});
    // The barrier draws its heading and size on every spawn: square it up to a known front face.
    target->transform()->SetLocalScale(Vector3::one());
    target->transform()->SetRotation(engine::Quaternion::identity());
    std::vector<float> reports;
    ProjectileUnit::Fire(kPlayerBullet, {2, 0.8f, 20}, Vector3::forward(), Recorder(reports), 10.0f);
    game.StepSeconds(0.3);
    ASSERT_EQ(reports.size(), 1u);
    std::vector<engine::GameObject*> fx = Named("BulletImpactStoneEffect");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->transform()->parent(), target->transform());
    EXPECT_TRUE(Named("BulletImpactMetalEffect").empty());
    const Vector3 at = fx[0]->transform()->position();
    EXPECT_NEAR(at.z, 28.8f, 0.05f);  // the barrier's front face
    target->transform()->SetPosition({4, 0, 30});
    EXPECT_EQ(fx[0]->transform()->position(), at + Vector3(2, 0, 0));
}

TEST_F(ProjectileTest, AnEnemyShotLeavesTheMetalEffectFacingForwardOnTheTank) {
    PlayerTankUnit* tank = Tank();
    const Vector3 start = tank->transform()->position() + Vector3{0, 1, -8};
    ProjectileUnit::Fire(kEnemyBullet, start, Vector3::forward(), nullptr, 1.0f);
    game.StepSeconds(0.3);
    std::vector<engine::GameObject*> fx = Named("BulletImpactMetalEffect");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->transform()->parent(), tank->transform());
    EXPECT_EQ(fx[0]->transform()->rotation(), engine::Quaternion::identity());
}

TEST_F(ProjectileTest, TheTrailComesOnOnePhysicsStepAfterEachSpawn) {
    engine::GameObject* go = game.scene().CreateGameObject("shot");
    go->SetActive(false);
    engine::GameObject* trailObj = game.scene().CreateGameObject("trail", go->transform());
    auto* trail = trailObj->AddComponent<engine::TrailRenderer>();
    auto* shot = go->AddComponent<ProjectileUnit>();
    shot->fly_speed = 0.0f;
    go->SetActive(true);
    ASSERT_TRUE(shot->trail.present());
    shot->SetTrilMat("Material/bullet_s");
    EXPECT_EQ(trail->material(), "Material/bullet_s");
    go->SetActive(false);  // a despawn
    EXPECT_FALSE(trail->enabled());
    go->SetActive(true);  // the next spawn: still off until a physics step has passed
    EXPECT_FALSE(trail->enabled());
    const int64_t steps = game.scene().time().fixedStepCount();
    while (game.scene().time().fixedStepCount() == steps) game.Step(1);
    EXPECT_TRUE(trail->enabled());
}

}  // namespace ironlane
