#include <gtest/gtest.h>

#include <random>
#include <vector>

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

// What activeInHierarchy must say: the object and every ancestor switched on.
bool WalkedUp(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

class WideTransform : public Transform {
    ENGINE_COMPONENT(WideTransform)
};

// Every way to change the tree, in a long seeded run of random switches, moves, new children,
// transform swaps, sibling moves and destructions: after each step every object's answer matches a
// walk up its parents.
TEST(ActiveInHierarchy, MatchesAWalkUpTheParentsAfterAnyChange) {
    Scene scene;
    std::mt19937 rng(17);
    std::vector<Handle<GameObject>> objects;
    objects.reserve(64);
    for (int i = 0; i < 6; ++i) objects.emplace_back(scene.CreateGameObject("root"));
    auto pick = [&]() -> GameObject* {
        for (int tries = 0; tries < 20; ++tries)
            if (GameObject* go = objects[rng() % objects.size()].get(); go && !go->isQueuedForDestroy())
                return go;
        return nullptr;
    };
    for (int step = 0; step < 3000; ++step) {
        GameObject* a = pick();
        GameObject* b = pick();
        if (!a || !b) break;
        switch (rng() % 7) {
            case 0:
            case 1:
                a->SetActive(!a->activeSelf());
                break;
            case 2:
                a->transform()->SetParent(rng() % 4 ? b->transform() : nullptr);
                break;
            case 3:
                objects.emplace_back(scene.CreateGameObject("child", a->transform()));
                break;
            case 4:
                if (!ComponentCast<WideTransform>(a->transform())) a->ReplaceTransform<WideTransform>();
                break;
            case 5:
                a->transform()->SetSiblingIndex(0);
                break;
            case 6:
                if (rng() % 8 == 0) {
                    scene.Destroy(a);
                    scene.FlushDestroyed();
                }
                break;
        }
        for (const Handle<GameObject>& h : objects) {
            GameObject* go = h.get();
            if (go) {
                ASSERT_EQ(go->activeInHierarchy(), WalkedUp(go)) << "step " << step;
            }
        }
    }
}

}  // namespace
}  // namespace engine
