#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// activeInHierarchy is remembered between changes: every way an ancestor's switch or the chain
// of parents can change must be seen at once, however deep the object sits.
TEST(ActiveInHierarchy, FollowsSwitchesAndMovesOfAnyAncestor) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("root");
    GameObject* mid = scene.CreateGameObject("mid", root->transform());
    GameObject* leaf = scene.CreateGameObject("leaf", mid->transform());
    GameObject* off = scene.CreateGameObject("off");
    off->SetActive(false);
    ASSERT_TRUE(leaf->activeInHierarchy());

    root->SetActive(false);  // a grandparent switched off
    EXPECT_FALSE(leaf->activeInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());

    mid->transform()->SetParent(off->transform());  // moved under a switched-off object
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_FALSE(mid->activeInHierarchy());
    off->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    off->SetActive(false);
    mid->transform()->SetParent(nullptr);  // out to the top level
    EXPECT_TRUE(leaf->activeInHierarchy());

    leaf->transform()->SetParent(off->transform());
    EXPECT_FALSE(leaf->activeInHierarchy());
    off->transform()->SetParent(root->transform());
    off->SetActive(true);
    root->SetActive(false);
    EXPECT_FALSE(leaf->activeInHierarchy());

    root->SetActive(true);
    EXPECT_TRUE(leaf->activeInHierarchy());
    scene.Destroy(root);
    scene.FlushDestroyed();
    EXPECT_TRUE(mid->activeInHierarchy());
}

}  // namespace
}  // namespace engine
