/*
 * Checks the life of pooled objects: spawning through a factory, despawning at once or after a
 * delay, and reuse or replacement on the next spawn. Probe writes its callbacks to g_log and the
 * factories count what they build in made, so a test can tell a reused instance from a new one.
 * Many expectations branch on kPoolsReuse, because a build may recycle instances or free them at
 * the end of the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PoolReuse.h"
#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/Pools.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

using testsupport::kPoolsReuse;

// Shared by all probes, so it shows the order of callbacks across objects. Tests clear it midway
// to look at the later callbacks alone.
std::vector<std::string> g_log;

class Probe : public Behaviour {
    ENGINE_COMPONENT(Probe)
public:
    Vector3 poseAtEnable;
    int ticks = 0;
    void Awake() override { g_log.push_back(name() + ".Awake"); }
    void OnEnable() override {
        // Read during OnEnable, so a pose applied after activation would show up here as the old
        // one.
        poseAtEnable = transform()->position();
        g_log.push_back(name() + ".OnEnable");
    }
    void OnDisable() override { g_log.push_back(name() + ".OnDisable"); }
    // This loop has no exit of its own, so ticks keeps rising once per resume until something
    // outside ends the task.
    Task Tick() {
        while (true) {
            co_await NextFrame{};
            ++ticks;
        }
    }
};

// Despawns itself after a delay from its first Update.
class SelfDespawner : public Behaviour {
    ENGINE_COMPONENT(SelfDespawner)
public:
    SpawnPool* pool = nullptr;
    float delay = 0.0f;
    // Without this flag, each later Update would ask for another delayed despawn.
    bool armed = false;
    void Update() override {
        if (armed) return;
        armed = true;
        pool->Despawn(gameObject(), delay);
    }
};

// Members are built in the order declared: scene must come before loop and pool, which are made
// from it, and pool lives in the scene's PoolManager. SetUp empties the log so that the warning
// counts start at zero, and makes the scene current for lookups through Pools.
class SpawnPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        Log::SetEcho(false);
        Log::SetFilePath({});
        Log::Clear();
        scene.MakeCurrent();
    }
    void TearDown() override { Log::SetEcho(true); }

    Scene scene;
    FrameLoop loop{scene};
    SpawnPool& pool = scene.Service<PoolManager>().Get("pool");
    int made = 0;
    // The pose is set before Probe is added, so the probe's first callbacks already see it. Both
    // factories share made, so numbers run on across prefabs: three bullets and a rocket are B1,
    // B2, B3 and R4.
    SpawnPool::Factory bullet = [this](Scene& s, const SpawnPool::Pose& at) {
        GameObject* go = s.CreateGameObject("B" + std::to_string(++made), at.parent);
        go->transform()->SetPositionAndRotation(at.position, at.rotation);
        go->AddComponent<Probe>();
        return go;
    };
    SpawnPool::Factory rocket = [this](Scene& s, const SpawnPool::Pose& at) {
        GameObject* go = s.CreateGameObject("R" + std::to_string(++made), at.parent);
        go->transform()->SetPositionAndRotation(at.position, at.rotation);
        go->AddComponent<Probe>();
        return go;
    };

    GameObject* Spawn(const char* id = "Prefab/Bullet") { return pool.Spawn(id, bullet); }
    void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) loop.RunFrame(dt);
    }
};

}  // namespace

TEST_F(SpawnPoolTest, ReusesTheOldestDespawnedInstanceOfTheSameTemplate) {
    GameObject* a = Spawn();
    GameObject* b = Spawn();
    GameObject* c = Spawn();
    GameObject* r = pool.Spawn("Prefab/Rocket", rocket);
    Handle<GameObject> hb(b);
    pool.Despawn(b);
    pool.Despawn(r);
    pool.Despawn(a);
    EXPECT_EQ(pool.despawnedCount(), kPoolsReuse ? 3 : 0);
    Frames(1);
    EXPECT_EQ(static_cast<bool>(hb), kPoolsReuse);  // kept for reuse, or freed at the frame's end
    GameObject* first = Spawn();
    GameObject* second = Spawn();
    GameObject* third = Spawn();
    GameObject* rocketAgain = pool.Spawn("Prefab/Rocket", rocket);
    // Pointers are compared just when instances are kept; otherwise the old objects are gone and a
    // new one could share an address.
    if (kPoolsReuse) {
        EXPECT_EQ(first, b);
        EXPECT_EQ(second, a);
        EXPECT_EQ(rocketAgain, r);
    }
    EXPECT_EQ(third->name().front(), 'B');  // a rocket is never handed out for a bullet
    // Four objects were built at first. With reuse, only the third bullet needs a new one, giving
    // 5; without it, all four later spawns do, giving 8.
    EXPECT_EQ(made, kPoolsReuse ? 5 : 8);
    EXPECT_TRUE(pool.IsSpawned(c));
    EXPECT_EQ(pool.spawnedCount(), 5);
}

// A run may choose against the build (two builds compared playing the same game).
TEST_F(SpawnPoolTest, ARunCanChooseWhetherDespawnedInstancesComeBack) {
    EXPECT_EQ(SpawnPool::reusesInstances(), kPoolsReuse);
    for (bool reuse : {true, false}) {
        SpawnPool::SetReuseInstances(reuse);
        GameObject* a = Spawn();
        Handle<GameObject> ha(a);
        pool.Despawn(a);
        Frames(1);
        EXPECT_EQ(static_cast<bool>(ha), reuse) << reuse;
        const int madeBefore = made;
        GameObject* again = Spawn();
        EXPECT_EQ(made, reuse ? madeBefore : madeBefore + 1) << reuse;
        pool.Despawn(again);
        Frames(1);
    }
    // The setting is static and outlives the fixture, so it is put back for the tests that follow.
    SpawnPool::SetReuseInstances(SpawnPool::buildReusesInstances());
}

// The waiting instances are kept oldest first while the list is read from the front and refilled at
// the back many times over (its storage moves its unread part forward instead of growing).
TEST_F(SpawnPoolTest, TheOldestDespawnedComesBackFirstThroughManyRoundsOfReuse) {
    SpawnPool::SetReuseInstances(true);
    std::vector<GameObject*> all(40);
    for (GameObject*& go : all) go = Spawn();
    std::vector<GameObject*> waiting;  // the order the pool must hand them out in
    auto despawn = [&](GameObject* go) {
        pool.Despawn(go);
        waiting.push_back(go);
    };
    for (GameObject* go : all) despawn(go);
    // Rounds of taking a few from the front and putting them back at the end.
    for (int round = 0; round < 12; ++round) {
        std::vector<GameObject*> taken;
        // Takes 3 to 7 instances a round, 57 over the twelve rounds, so the reading position
        // passes the whole list of 40 and goes on into returned instances.
        for (int i = 0; i < 3 + round % 5; ++i) {
            GameObject* go = Spawn();
            ASSERT_EQ(go, waiting.front()) << "round " << round << ", spawn " << i;
            waiting.erase(waiting.begin());
            taken.push_back(go);
        }
        for (GameObject* go : taken) despawn(go);
    }
    EXPECT_EQ(pool.despawnedCount(), 40);
    // No round takes more than 7 of the 40 waiting, so the factory is not needed again.
    EXPECT_EQ(made, 40);
    for (GameObject* expected : waiting) EXPECT_EQ(Spawn(), expected);
    EXPECT_EQ(pool.despawnedCount(), 0);
    SpawnPool::SetReuseInstances(SpawnPool::buildReusesInstances());
}

TEST_F(SpawnPoolTest, ReuseRunsOnlyOnEnableWithThePoseAlreadySet) {
    GameObject* a = pool.Spawn("Prefab/Bullet", bullet, {1, 2, 3}, Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(g_log, (std::vector<std::string>{"B1.Awake", "B1.OnEnable"}));
    EXPECT_EQ(a->transform()->parent(), pool.holder()->transform());
    EXPECT_EQ(pool.holder()->name(), "pool");
    EXPECT_EQ(pool.holder()->transform()->parent(), nullptr);
    EXPECT_EQ(a->transform()->position(), Vector3(1, 2, 3));

    g_log.clear();
    pool.Despawn(a);
    // The object is still readable in either build, since without reuse it is freed at the end of
    // the frame and no frame has run.
    EXPECT_FALSE(a->activeSelf());
    GameObject* again = pool.Spawn("Prefab/Bullet", bullet, {4, 5, 6}, Quaternion::identity());
    if (kPoolsReuse) {
        ASSERT_EQ(again, a);
        // There is no second Awake: a reused instance keeps its components and is just switched
        // off and on.
        EXPECT_EQ(g_log, (std::vector<std::string>{"B1.OnDisable", "B1.OnEnable"}));
        EXPECT_EQ(a->GetComponent<Probe>()->poseAtEnable, Vector3(4, 5, 6));
    } else {
        EXPECT_EQ(g_log, (std::vector<std::string>{"B1.OnDisable", "B2.Awake", "B2.OnEnable"}));
    }
    EXPECT_EQ(again->transform()->position(), Vector3(4, 5, 6));
    EXPECT_EQ(again->transform()->rotation(), Quaternion::identity());
    EXPECT_TRUE(again->activeSelf());
}

TEST_F(SpawnPoolTest, DespawnEndsTheInstancesTasksForGood) {
    GameObject* a = Spawn();
    Probe* p = a->GetComponent<Probe>();
    Handle<Probe> hp(p);
    p->StartTask(p->Tick());
    Frames(2);
    EXPECT_EQ(p->ticks, 2);
    pool.Despawn(a);
    GameObject* again = Spawn();
    if (kPoolsReuse) {
        ASSERT_EQ(again, a);
    }
    // A surviving task would raise ticks from 2 to 5. A reused Probe keeps the 2 from its earlier
    // life, while a new one starts at 0 with no task.
    Frames(3);
    // The task does not resume in the object's next life (and nothing touches a freed one).
    EXPECT_EQ(again->GetComponent<Probe>()->ticks, kPoolsReuse ? 2 : 0);
    EXPECT_EQ(static_cast<bool>(hp), kPoolsReuse);
}

TEST_F(SpawnPoolTest, DelayedDespawnLapsesWhenDespawnedMeanwhileAndSparesTheNextSpawn) {
    GameObject* a = Spawn();
    pool.Despawn(a, 1.0f);
    Frames(2);
    pool.Despawn(a);
    GameObject* again = Spawn();
    if (kPoolsReuse) {
        ASSERT_EQ(again, a);  // the same instance, spawned again
    }
    // Eight frames of 0.25 s make 2 s, well past the first life's deadline, so a leftover timer
    // would have despawned the new spawn.
    Frames(8);
    EXPECT_TRUE(pool.IsSpawned(again));
    EXPECT_EQ(pool.timerCount(), 0);
}

TEST_F(SpawnPoolTest, DelayedDespawnCountsScaledTimeFromTheEndOfTheFrame) {
    GameObject* a = Spawn();
    pool.Despawn(a, 1.0f);  // between frames: the next four frames of 0.25 s make the second
    Frames(3);
    EXPECT_TRUE(pool.IsSpawned(a));
    scene.time().SetTimeScale(0.0f);
    // At time scale 0 these frames add nothing to the 0.75 s already counted, so one more normal
    // frame completes the second.
    Frames(10);
    EXPECT_TRUE(pool.IsSpawned(a));
    scene.time().SetTimeScale(1.0f);
    Frames(1);
    EXPECT_FALSE(pool.IsSpawned(a));

    // Set during a frame's Update: that frame does not count.
    GameObject* b = Spawn();
    auto* d = b->AddComponent<SelfDespawner>();
    // Both fields must be set before the next frame, because the first Update uses them.
    d->pool = &pool;
    d->delay = 0.5f;
    Frames(1);  // its first Update arms it; this frame does not count
    EXPECT_TRUE(pool.IsSpawned(b));
    Frames(1);
    EXPECT_TRUE(pool.IsSpawned(b));
    Frames(1);
    EXPECT_FALSE(pool.IsSpawned(b));

    GameObject* c = Spawn();
    // A zero delay despawns within the call, with no frame needed.
    pool.Despawn(c, 0.0f);
    EXPECT_FALSE(pool.IsSpawned(c));
}

// B1 is created first but spawned last, so it must go last: the order follows the latest spawn,
// not creation.
TEST_F(SpawnPoolTest, DespawnAllGoesInSpawnOrder) {
    GameObject* a = Spawn();
    Spawn();
    Spawn();
    pool.Despawn(a);
    Spawn();  // reuses B1 (or, with plain new, makes B4) as the latest spawn
    g_log.clear();
    pool.DespawnAll();
    const char* latest = kPoolsReuse ? "B1.OnDisable" : "B4.OnDisable";
    EXPECT_EQ(g_log, (std::vector<std::string>{"B2.OnDisable", "B3.OnDisable", latest}));
    EXPECT_EQ(pool.spawnedCount(), 0);
}

TEST_F(SpawnPoolTest, DespawningWhatIsNotSpawnedOnlyLogs) {
    GameObject* stranger = scene.CreateGameObject("Stranger");
    stranger->AddComponent<Probe>();
    GameObject* a = Spawn();
    SpawnPool& other = scene.Service<PoolManager>().Get("au");
    g_log.clear();
    pool.Despawn(stranger);
    other.Despawn(a);
    pool.Despawn(nullptr);
    pool.Despawn(stranger, 2.0f);
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_TRUE(a->activeSelf());
    // One warning for each call above: a stranger, another pool's instance, null, and a stranger
    // with a delay. No frame has run, so the delayed call is refused when made, not when its time
    // is up.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "not spawned"), 4u);

    pool.Despawn(a);
    pool.Despawn(a);  // twice: the second only logs
    EXPECT_EQ(g_log, (std::vector<std::string>{"B1.OnDisable"}));
    EXPECT_EQ(Log::Count(LogLevel::Warning, "not spawned"), 5u);
}

TEST_F(SpawnPoolTest, NamedPoolsOfTheCurrentSceneAndRegisteredFactories) {
    SpawnPool* au = Pools::Get("au");
    ASSERT_NE(au, nullptr);
    EXPECT_EQ(au, &scene.Service<PoolManager>().Get("au"));
    EXPECT_EQ(Pools::Get("pool"), &pool);
    EXPECT_EQ(scene.FindPath("au"), au->holder());

    // Registers the factory by id with the scene's manager, so that any of its pools can spawn the
    // prefab without being handed one.
    scene.Service<PoolManager>().Add("Prefab/Bullet", bullet);
    GameObject* a = au->Spawn("Prefab/Bullet", {0, 1, 0}, Quaternion::identity());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->parent(), au->holder()->transform());
    // An id with no factory gives null and one logged error.
    EXPECT_EQ(au->Spawn("Prefab/Nothing"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Prefab/Nothing"), 1u);

    PoolManager::SetResolver([this](const std::string& id) -> SpawnPool::Factory {
        return id == "Prefab/Rocket" ? rocket : SpawnPool::Factory{};
    });
    GameObject* r = au->Spawn("Prefab/Rocket");
    // The resolver is static and its lambda holds this fixture's address, so it must be cleared
    // before the fixture is destroyed.
    PoolManager::SetResolver({});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->transform()->position(), Vector3::zero());
}
