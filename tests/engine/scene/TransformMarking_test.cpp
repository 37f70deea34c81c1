// A move marks the parts below it only down to parts still marked from an earlier move: whatever is read
// afterwards must still be the pose the tree gives, every part whose pose changed must show a new version,
// its watchers must have been told, and transforms that act on every change must hear each one.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "engine/scene/Scene.h"

using namespace engine;

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool SameBits(Vector3 a, Vector3 b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
bool SameBits(const Pose& a, const Pose& b) {
    return SameBits(a.position, b.position) && SameBits(a.scale, b.scale) &&
           SameBits(a.rotation.x, b.rotation.x) && SameBits(a.rotation.y, b.rotation.y) &&
           SameBits(a.rotation.z, b.rotation.z) && SameBits(a.rotation.w, b.rotation.w);
}

// The world pose worked out afresh from the local poses up the tree, in the order the transform does it.
Pose Fresh(const Transform* t) {
    if (!t->parent()) return {t->localPosition(), t->localRotation(), t->localScale()};
    Pose p = Fresh(t->parent());
    return {p.position + p.rotation * Vector3::Scale(p.scale, t->localPosition()),
            p.rotation * t->localRotation(), Vector3::Scale(p.scale, t->localScale())};
}

Pose Read(const Transform* t) {
    return {t->position(), t->rotation(), t->lossyScale()};
}

// Remembers the version of its transform each time it is told of a move.
class VersionWatcher final : public TransformWatcher {
public:
    explicit VersionWatcher(Transform* t) : t_(t) { t->AddWatcher(this); }
    VersionWatcher(const VersionWatcher&) = delete;
    VersionWatcher& operator=(const VersionWatcher&) = delete;
    ~VersionWatcher() { Leave(); }
    void Leave() {
        if (t_) t_->RemoveWatcher(this);
        t_ = nullptr;
    }
    void WorldPoseChanged() override { told = t_->worldVersion(); }
    void TransformGone() override {
        gone = true;
        t_ = nullptr;
    }
    uint64_t told = 0;
    bool gone = false;

private:
    Transform* t_;
};

// A transform that counts the changes it hears of, as rectangles act on each of them.
class CountingTransform : public Transform {
public:
    int heard = 0;

protected:
    void OnTransformChanged() override { ++heard; }
};

}  // namespace

TEST(TransformMarking, RandomMovesReadsAndReparentsMatchTheTreeAndShowEveryChange) {
    for (unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
        auto pick = [&](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
        auto vec = [&] { return Vector3(uniform(-5, 5), uniform(-5, 5), uniform(-5, 5)); };
        auto rot = [&] { return Quaternion::Euler(uniform(0, 360), uniform(0, 360), uniform(0, 360)); };

        Scene scene;
        std::vector<Transform*> nodes;
        for (int i = 0; i < 40; ++i) {
            Transform* parent = i < 4 ? nullptr : nodes[pick(nodes.size())];
            nodes.push_back(scene.CreateGameObject("n", parent)->transform());
        }
        std::deque<VersionWatcher> watchers;
        for (Transform* t : nodes) watchers.emplace_back(t);
        // What a reader (the physics or the renderer) took last: the version with the pose.
        std::vector<uint64_t> seenVersion(nodes.size());
        std::vector<Pose> seenPose(nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            seenVersion[i] = nodes[i]->worldVersion();
            seenPose[i] = Read(nodes[i]);
        }

        for (int op = 0; op < 3000; ++op) {
            Transform* t = nodes[pick(nodes.size())];
            switch (pick(7)) {
                case 0:
                    t->SetLocalPosition(vec());
                    break;
                case 1:
                    t->SetLocalRotation(rot());
                    break;
                case 2:
                    t->SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)});
                    break;
                case 3:
                    t->SetPosition(vec());
                    break;
                case 4:
                    t->SetRotation(rot());
                    break;
                case 5: {
                    Transform* p = pick(4) == 0 ? nullptr : nodes[pick(nodes.size())];
                    t->SetParent(p, pick(2) == 0);  // a cycle is refused and changes nothing
                    break;
                }
                default: {
                    size_t i = size_t(std::find(nodes.begin(), nodes.end(), t) - nodes.begin());
                    seenVersion[i] = t->worldVersion();
                    seenPose[i] = Read(t);
                    ASSERT_TRUE(SameBits(seenPose[i], Fresh(t))) << "seed " << seed << " op " << op;
                }
            }
            for (size_t i = 0; i < nodes.size(); ++i) {
                ASSERT_TRUE(watchers[i].told == nodes[i]->worldVersion() ||
                            seenVersion[i] == nodes[i]->worldVersion())
                    << "a version changed without its watcher being told; seed " << seed << " op " << op;
                if (!SameBits(Fresh(nodes[i]), seenPose[i])) {
                    ASSERT_NE(nodes[i]->worldVersion(), seenVersion[i])
                        << "a pose changed under the same version; seed " << seed << " op " << op;
                }
            }
        }
        for (Transform* t : nodes) EXPECT_TRUE(SameBits(Read(t), Fresh(t)));
    }
}

TEST(TransformMarking, ATransformActingOnChangesHearsEachMoveAboveItEvenUnread) {
    Scene scene;
    Transform* root = scene.CreateGameObject("root")->transform();
    GameObject* middle = scene.CreateGameObject("middle", root);
    auto* leaf = scene.CreateGameObject("leaf", middle->transform())->ReplaceTransform<CountingTransform>();
    (void)leaf->position();
    int before = leaf->heard;
    root->SetLocalPosition({1, 0, 0});
    root->SetLocalPosition({2, 0, 0});  // the middle is still marked from the first move
    EXPECT_EQ(leaf->heard, before + 2);

    // A new transform for the middle object takes the leaf over without attaching it anew.
    Transform* newMiddle = middle->ReplaceTransform<Transform>();
    ASSERT_EQ(leaf->parent(), newMiddle);
    before = leaf->heard;
    root->SetLocalPosition({3, 0, 0});
    root->SetLocalPosition({4, 0, 0});
    EXPECT_EQ(leaf->heard, before + 2);
    EXPECT_EQ(leaf->position(), Vector3(4, 0, 0));
}

TEST(TransformMarking, WatchersHearOfTheirTransformGoing) {
    Scene scene;
    GameObject* go = scene.CreateGameObject("go");
    VersionWatcher first(go->transform());
    VersionWatcher second(go->transform());
    second.Leave();
    go->ReplaceTransform<Transform>();
    EXPECT_TRUE(first.gone);
    EXPECT_FALSE(second.gone);  // taken off before
}
