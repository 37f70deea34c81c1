/*
 * Checks how PhysicsWorld pairs colliders into trigger contacts and answers ray and overlap
 * queries. Tests add colliders through BoxAt and BallAt, change them by id, then step the world
 * and read enters() and contacts(), or query it directly. enters() lists the pairs that began
 * touching in the latest step, while contacts() holds the pairs still touching. Queries see
 * changes to shape, layer or enabled state without a step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/physics/Layers.h"
#include "support/ProjectLayers.h"

using namespace engine;

namespace {

// Centre, rotation and scale keep the ColliderDesc defaults. Size is the full edge length, so a
// default box reaches 0.5 from its position.
ColliderDesc BoxAt(Vector3 position, Vector3 size = Vector3::one(), bool trigger = false, int layer = 0) {
    ColliderDesc d;
    d.kind = ShapeKind::Box;
    d.size = size;
    d.position = position;
    d.isTrigger = trigger;
    d.layer = layer;
    return d;
}

ColliderDesc BallAt(Vector3 position, float radius, bool trigger = false, int layer = 0) {
    ColliderDesc d;
    d.kind = ShapeKind::Sphere;
    d.radius = radius;
    d.position = position;
    d.isTrigger = trigger;
    d.layer = layer;
    return d;
}

struct PhysicsWorldTest : ::testing::Test {
    PhysicsWorldTest() { testsupport::RegisterProjectLayers(); }

    PhysicsWorld world;
    std::vector<ColliderId> found;

    // Each call advances the world by one step, so calling it twice asks about two different
    // steps.
    int Enters() {
        world.Step();
        return static_cast<int>(world.enters().size());
    }
};

}  // namespace

TEST_F(PhysicsWorldTest, TriggerContactEntersOnceWhileOverlapping) {
    ColliderId a = world.Add(BoxAt({0, 0, 0}, Vector3::one(), true));
    // The box ends at x 0.5 and the ball starts at 0.8 - 0.5 = 0.3, so they overlap by 0.2.
    ColliderId b = world.Add(BallAt({0.8f, 0, 0}, 0.5f));
    ASSERT_EQ(Enters(), 1);
    EXPECT_EQ(world.enters()[0].a, a);
    EXPECT_EQ(world.enters()[0].b, b);
    EXPECT_EQ(Enters(), 0);
    EXPECT_EQ(world.contacts().size(), 1u);

    // Leaving and coming back is a new contact.
    world.SetPose(b, {5, 0, 0}, Quaternion::identity(), Vector3::one());
    // This step sees the pair apart and drops the contact, which is why the return below counts as
    // new.
    EXPECT_EQ(Enters(), 0);
    EXPECT_TRUE(world.contacts().empty());
    world.SetPose(b, {0.8f, 0, 0}, Quaternion::identity(), Vector3::one());
    EXPECT_EQ(Enters(), 1);
}

TEST_F(PhysicsWorldTest, OnlyPairsWithATriggerAndBothEnabledMakeContacts) {
    world.Add(BoxAt({0, 0, 0}));
    world.Add(BoxAt({0.5f, 0, 0}));
    EXPECT_EQ(Enters(), 0) << "two solid colliders make no trigger contact";

    ColliderId t1 = world.Add(BallAt({20, 0, 0}, 1, true));
    ColliderId t2 = world.Add(BallAt({21, 0, 0}, 1, true));
    world.SetEnabled(t1, false);
    world.SetEnabled(t2, false);
    EXPECT_EQ(Enters(), 0) << "both off";
    world.SetEnabled(t2, true);
    EXPECT_EQ(Enters(), 0) << "one off";
    world.SetEnabled(t1, true);
    EXPECT_EQ(Enters(), 1) << "two triggers touching";
}

TEST_F(PhysicsWorldTest, SwitchingOffAndOnWhileOverlappingEntersAgain) {
    ColliderId a = world.Add(BoxAt({0, 0, 0}, Vector3::one(), true));
    world.Add(BoxAt({0, 0.5f, 0}));
    ASSERT_EQ(Enters(), 1);
    // Off and on again between two steps: the contact ended when it went off.
    world.SetEnabled(a, false);
    // No step runs between the two calls, so comparing the overlaps of one step with the next
    // would miss the interruption.
    world.SetEnabled(a, true);
    EXPECT_EQ(Enters(), 1);
    // Off for a whole step.
    world.SetEnabled(a, false);
    EXPECT_EQ(Enters(), 0);
    EXPECT_TRUE(world.contacts().empty());
    world.SetEnabled(a, true);
    EXPECT_EQ(Enters(), 1);
}

TEST_F(PhysicsWorldTest, EntersComeInCreationOrderOfTheColliders) {
    // Created far apart along z so that the sweep meets them in a different order than they were made.
    ColliderId late = world.Add(BallAt({0, 0, 30}, 1, true));
    ColliderId early = world.Add(BallAt({0, 0, 0}, 1, true));
    ColliderId mid = world.Add(BallAt({0, 0, 31}, 1));
    ColliderId last = world.Add(BallAt({0, 0, 1}, 1));
    ASSERT_EQ(Enters(), 2);
    // Sorted along z, the pair of early and last would lead, but late was made before early, so
    // its pair comes first.
    EXPECT_EQ(world.enters()[0].a, late);
    EXPECT_EQ(world.enters()[0].b, mid);
    EXPECT_EQ(world.enters()[1].a, early);
    EXPECT_EQ(world.enters()[1].b, last);
}

TEST_F(PhysicsWorldTest, RemovedCollidersEndTheirContactsAndStaleIdsAreIgnored) {
    ColliderId a = world.Add(BallAt({0, 0, 0}, 1, true));
    ColliderId b = world.Add(BallAt({1, 0, 0}, 1));
    ASSERT_EQ(Enters(), 1);
    world.Remove(b);
    EXPECT_FALSE(world.Contains(b));
    EXPECT_EQ(Enters(), 0);
    EXPECT_TRUE(world.contacts().empty());

    // The new collider reuses b's slot; the old id must not reach it.
    ColliderId c = world.Add(BallAt({1, 0, 0}, 1));
    // Same slot, different id: an id must carry more than its slot, or calls with the old one
    // would reach the new collider.
    EXPECT_EQ(c.slot, b.slot);
    EXPECT_NE(c, b);
    world.SetEnabled(b, false);
    world.Remove(b);
    EXPECT_TRUE(world.enabled(c));
    EXPECT_EQ(world.desc(b), nullptr);
    ASSERT_EQ(Enters(), 1);
    EXPECT_EQ(world.enters()[0].a, a);
    EXPECT_EQ(world.enters()[0].b, c);
}

TEST_F(PhysicsWorldTest, ShapesFollowPoseScaleAndLocalCentre) {
    ColliderDesc box = BoxAt({10, 0, 0}, {1, 2, 4});
    box.center = {0, 0, 1};
    box.rotation = Quaternion::Euler(0, 90, 0);
    box.scale = {2, 1, -3};
    ColliderId id = world.Add(box);
    Obb b = world.worldBox(id);
    // Local centre (0, 0, 1) scaled to (0, 0, -3) and turned by 90 degrees of yaw: (-3, 0, 0).
    EXPECT_EQ(b.center, Vector3(7, 0, 0));
    // Half of size times the absolute scale: 0.5 * 2, 1 * 1 and 2 * 3. The negative scale moves
    // the centre but neither makes an extent negative nor flips the axis.
    EXPECT_EQ(b.halfExtents, Vector3(1, 1, 6));
    EXPECT_EQ(b.axis[2], Vector3(1, 0, 0));

    ColliderDesc ball = BallAt({0, 5, 0}, 0.5f);
    ball.scale = {1, 3, -2};
    Sphere s = world.worldSphere(world.Add(ball));
    EXPECT_FLOAT_EQ(s.radius, 1.5f);  // the largest scale axis

    // Changing the shape takes effect at once.
    world.SetSphere(id, {0, 0, 0}, 2);
    // The collider keeps its scale of (2, 1, -3), so radius 2 becomes 2 * 3 = 6.
    EXPECT_FLOAT_EQ(world.worldSphere(id).radius, 6.0f);
    // The probe lies 5.9 from the centre along z, inside the radius of 6. The old box reached just
    // 1 that way, so a hit needs refreshed bounds.
    EXPECT_EQ(world.OverlapSphere({10, 0, 5.9f}, 0.01f, LayerMask::All(), found), 1);
}

TEST_F(PhysicsWorldTest, QueriesHonourMasksIncludeTriggersAndSkipDisabled) {
    ColliderId enemy = world.Add(BoxAt({0, 0, 10}, {2, 2, 2}, false, testsupport::kEnemyLayer));
    ColliderId trigger = world.Add(BallAt({0, 0, 20}, 1, true, testsupport::kEnemyLayer));
    ColliderId player = world.Add(BoxAt({0, 0, 30}, {2, 2, 2}, false, testsupport::kPlayerLayer));
    ColliderId off = world.Add(BoxAt({0, 0, 5}, {2, 2, 2}, false, testsupport::kEnemyLayer));
    // This box spans z 4 to 6, nearer than the enemy's face at 9, so the first ray would stop at 4
    // if disabled colliders were hit.
    world.SetEnabled(off, false);
    const LayerMask enemies = Layers::GetMask({"Enemy"});

    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 1000, enemies, hit));
    EXPECT_EQ(hit.id, enemy);
    EXPECT_FLOAT_EQ(hit.distance, 9);
    EXPECT_EQ(hit.point, Vector3(0, 0, 9));
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));

    ASSERT_TRUE(world.Raycast({0, 0, 15}, {0, 0, 1}, 1000, enemies, hit));
    EXPECT_EQ(hit.id, trigger) << "triggers are hit";
    ASSERT_TRUE(world.Raycast({0, 0, 15}, {0, 0, 2}, std::numeric_limits<float>::infinity(),
                              Layers::GetMask({"Player"}), hit));
    EXPECT_EQ(hit.id, player) << "the mask skips the trigger; the direction need not be unit";
    EXPECT_FALSE(world.Raycast({0, 0, 15}, {0, 0, 1}, 1000, Layers::GetMask({"Floor"}), hit));
    EXPECT_FALSE(world.Raycast({0, 0, 15}, {0, 0, 0}, 1000, LayerMask::All(), hit));

    EXPECT_EQ(world.OverlapBox({0, 0, 20}, {1, 1, 20}, Quaternion::identity(), enemies, found), 2);
    EXPECT_EQ(found, (std::vector<ColliderId>{enemy, trigger}));
    // The sphere covers z 15 to 35, which takes in the trigger and the player, while the enemy
    // ends at 11. A query replaces what found held before.
    EXPECT_EQ(world.OverlapSphere({0, 0, 25}, 10, LayerMask::All(), found), 2);
    EXPECT_EQ(found, (std::vector<ColliderId>{trigger, player}));
    EXPECT_EQ(world.OverlapSphere({0, 0, 5}, 0.5f, enemies, found), 0) << "disabled";
    world.SetLayer(player, testsupport::kEnemyLayer);
    EXPECT_EQ(world.OverlapSphere({0, 0, 25}, 10, enemies, found), 2) << "a new layer is seen at once";
    world.SetLayer(player, 40);
    EXPECT_EQ(world.OverlapSphere({0, 0, 25}, 10, LayerMask::All(), found), 1)
        << "a layer past 31 is on no mask";
}

TEST_F(PhysicsWorldTest, RayPassesThroughTheColliderHoldingItsOrigin) {
    // The first ray starts inside this ball and must ignore it, reaching the box beyond. The
    // second starts outside at z -10 and meets the surface at -3, hence 7.
    ColliderId around = world.Add(BallAt({0, 0, 0}, 3));
    ColliderId ahead = world.Add(BoxAt({0, 0, 10}));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.id, ahead);
    ASSERT_TRUE(world.Raycast({0, 0, -10}, {0, 0, 1}, 100, LayerMask::All(), hit));
    EXPECT_EQ(hit.id, around);
    EXPECT_FLOAT_EQ(hit.distance, 7);
}

TEST_F(PhysicsWorldTest, OverlapResultsKeepCreationOrderAfterSlotReuseAndMoves) {
    std::vector<ColliderId> ids;
    ids.reserve(6);
    for (int i = 0; i < 6; ++i) ids.push_back(world.Add(BallAt({0, 0, float(10 - i)}, 0.4f)));
    world.Remove(ids[1]);
    world.Remove(ids[3]);
    ColliderId newer = world.Add(BallAt({0, 0, 0}, 0.4f));  // takes a freed slot, but is the newest
    world.SetPose(ids[0], {0, 0, -3}, Quaternion::identity(), Vector3::one());
    // Along z the order would be ids[0], newer, ids[5], ids[4], ids[2]. Results follow creation
    // instead, and neither a move nor a reused slot changes a collider's place.
    EXPECT_EQ(world.OverlapBox({0, 0, 5}, {1, 1, 20}, Quaternion::identity(), LayerMask::All(), found), 5);
    EXPECT_EQ(found, (std::vector<ColliderId>{ids[0], ids[2], ids[4], ids[5], newer}));
}

TEST_F(PhysicsWorldTest, LongCollidersAreFoundAlongTheirWholeLength) {
    // A floor tile much longer than the large-collider threshold, plus small things beside it.
    ColliderId floor = world.Add(BoxAt({0, -0.5f, 100}, {20, 1, 200}, false, testsupport::kFloorLayer));
    for (int i = 0; i < 20; ++i)
        world.Add(BallAt({5, 1, float(i * 10)}, 0.5f, true, testsupport::kEnemyLayer));
    const LayerMask floorMask = Layers::GetMask({"Floor"});
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 10, 190}, {0, -1, 0}, 400, floorMask, hit));
    EXPECT_EQ(hit.id, floor);
    EXPECT_NEAR(hit.distance, 10, 1e-4f);
    // The floor's top is y 0. The vector gives half extents, so the box spans y -0.1 to 1.9 and
    // dips into the floor; read as full size it would start at 0.4 and miss.
    EXPECT_EQ(world.OverlapBox({0, 0.9f, 150}, {1, 1, 1}, Quaternion::identity(), floorMask, found), 1);
    EXPECT_EQ(world.OverlapSphere({0, 0, 5}, 0.1f, floorMask, found), 1);
    // A moving trigger touching the floor makes one contact, wherever it is.
    ColliderId t = world.Add(BallAt({0, 0.2f, 20}, 0.5f, true));
    EXPECT_EQ(Enters(), 1);
    world.SetPose(t, {0, 0.2f, 180}, Quaternion::identity(), Vector3::one());
    // The jump of 160 units keeps t on the same tile, so the pair still touches at this step and
    // does not enter again.
    EXPECT_EQ(Enters(), 0);
    EXPECT_EQ(world.contacts().size(), 1u);
}
