/*
 * Builds small scenes and checks how a transform combines its parent's pose with its own local
 * values, and which of them survive a change of parent. Yaws of 90 degrees, which turn +Z into +X,
 * keep the expected vectors easy to work out by hand.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"

using namespace engine;

TEST(Transform, WorldPoseFollowsTheParentAndReparentingKeepsIt) {
    Scene scene;
    Transform* parent = scene.CreateGameObject("parent")->transform();
    Transform* child = scene.CreateGameObject("child", parent)->transform();
    parent->SetPosition({10, 0, 0});
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale({2, 2, 2});
    child->SetLocalPosition({0, 0, 1});
    // Local (0, 0, 1) is doubled to (0, 0, 2), yawed to (2, 0, 0), then moved by the parent's 10.
    EXPECT_EQ(child->position(), Vector3(12, 0, 0));
    EXPECT_EQ(child->forward(), Vector3(1, 0, 0));

    uint64_t before = child->worldVersion();
    parent->SetPosition({0, 0, 0});
    EXPECT_NE(child->worldVersion(), before);  // an ancestor's move counts
    EXPECT_EQ(child->position(), Vector3(2, 0, 0));

    Transform* other = scene.CreateGameObject("other")->transform();
    other->SetPosition({-5, 1, 0});
    child->SetParent(other);
    EXPECT_EQ(child->position(), Vector3(2, 0, 0));
    EXPECT_EQ(child->forward(), Vector3(1, 0, 0));
    // The world pose stays, so the local one is recomputed: (2, 0, 0) - (-5, 1, 0).
    EXPECT_EQ(child->localPosition(), Vector3(7, -1, 0));

    child->SetParent(nullptr);
    EXPECT_EQ(child->position(), Vector3(2, 0, 0));
    EXPECT_EQ(child->lossyScale(), Vector3(2, 2, 2));
    EXPECT_EQ(scene.roots().size(), 3u);
}

TEST(Transform, RotateAndRotateAroundUseTheirAxes) {
    Scene scene;
    Transform* t = scene.CreateGameObject("t")->transform();
    t->SetRotation(Quaternion::Euler(0, 90, 0));
    t->Rotate(Vector3::right(), 90);  // own right axis: the nose goes down
    EXPECT_EQ(t->forward(), Vector3(0, -1, 0));
    t->SetRotation(Quaternion::identity());
    t->SetPosition({0, 0, 5});
    // Orbiting turns the object as well as moving it, so the forward vector changes too.
    t->RotateAround(Vector3::zero(), Vector3::up(), 90);
    EXPECT_EQ(t->position(), Vector3(5, 0, 0));
    EXPECT_EQ(t->forward(), Vector3(1, 0, 0));
}
