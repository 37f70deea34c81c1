#include "engine/assets/PoolFactory.h"

#include <gtest/gtest.h>

#include "AssetTestKinds.h"
#include "engine/assets/Resources.h"
#include "engine/loop/FrameLoop.h"
#include "engine/pool/PoolManager.h"

using namespace engine;
using namespace assettest;

namespace {

// Records where its object stands when its creation and enable hooks run, then raises the object by
// one unit on every enable, as the bunker does.
class PoseProbe : public Behaviour {
    ENGINE_COMPONENT(PoseProbe)
public:
    Vector3 atAwake;
    Vector3 atEnable;
    Quaternion turnAtEnable;
    Transform* parentAtAwake = nullptr;
    void Awake() override {
        atAwake = transform()->position();
        parentAtAwake = transform()->parent();
    }
    void OnEnable() override {
        atEnable = transform()->position();
        turnAtEnable = transform()->rotation();
        transform()->SetPosition(transform()->position() + Vector3{0, 1, 0});
    }
};

class PoolFactoryTest : public ::testing::Test {
protected:
    PoolFactoryTest() : resources({dir.path() / "resources"}, &registry) {
        RegisterTestKinds(registry);
        registry.Register<PoseProbe>();
        dir.Write("resources/Prefab/Bunker.json",
                  R"({"name": "Bunker", "transform": {"position": [7, 7, 7]},
                      "components": [{"kind": "PoseProbe"}]})");
        scene.MakeCurrent();
    }

    ScratchDir dir;
    ComponentRegistry registry;
    Resources resources;
    Scene scene;
    FrameLoop loop{scene};
    SpawnPool& pool = scene.Service<PoolManager>().Get("pool");
};

}  // namespace

// A new instance's hooks see the spawn pose under the pool's holder, so a hook that moves the
// object wins on the first spawn as on every later one.
TEST_F(PoolFactoryTest, AFreshInstanceIsMadeAtTheSpawnPoseBeforeItsHooksRun) {
    const SpawnPool::Factory make = PoolFactory::ForTemplate("Prefab/Bunker", resources);
    const Quaternion turn = Quaternion::Euler(0, 180, 0);
    GameObject* go = pool.Spawn("Prefab/Bunker", make, {3, 0, 40}, turn);
    ASSERT_NE(go, nullptr);
    auto* probe = go->GetComponent<PoseProbe>();
    EXPECT_EQ(probe->atAwake, Vector3(3, 0, 40));
    EXPECT_EQ(probe->parentAtAwake, pool.holder()->transform());
    EXPECT_EQ(probe->atEnable, Vector3(3, 0, 40));
    EXPECT_TRUE(probe->turnAtEnable == turn);
    EXPECT_EQ(go->transform()->position(), Vector3(3, 1, 40)) << "the enable hook's raise stands";

#ifndef IRONLANE_POOL_PLAIN_NEW
    pool.Despawn(go);
    ASSERT_EQ(pool.Spawn("Prefab/Bunker", make, {-2, 0, 90}, Quaternion::identity()), go);
    EXPECT_EQ(probe->atEnable, Vector3(-2, 0, 90));
    EXPECT_EQ(go->transform()->position(), Vector3(-2, 1, 90));
#endif
}
