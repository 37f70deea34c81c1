/*
 * Pins down when a behaviour's hooks run and in what order, from waking to destruction, along with
 * the clock, the look-ups and the services around them. Small behaviours append a line to one
 * shared log from their hooks; a test changes the scene, runs frames through a FrameLoop and
 * compares the log with an exact list. Since hooks can also run outside a frame, as soon as an
 * object is made or switched, tests clear the log after their preparations so that only the step
 * in question is compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Outlives the single tests and is shared by all scenes, so entries from two scenes would mix in
// the order they ran.
std::vector<std::string> g_log;

// Logs its hooks as "name.Hook", using the object's name, so one class serves for all objects in a
// test. LateUpdate is not logged.
class Probe : public Behaviour {
    ENGINE_COMPONENT(Probe)
public:
    std::string id() const { return name(); }
    void Awake() override { g_log.push_back(id() + ".Awake"); }
    void OnEnable() override { g_log.push_back(id() + ".OnEnable"); }
    void Start() override { g_log.push_back(id() + ".Start"); }
    void Update() override { g_log.push_back(id() + ".Update"); }
    void FixedUpdate() override { g_log.push_back(id() + ".FixedUpdate"); }
    void OnDisable() override { g_log.push_back(id() + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id() + ".OnDestroy"); }
};

// Makes a child object with a probe while a frame runs.
class Spawner : public Behaviour {
    ENGINE_COMPONENT(Spawner)
public:
    bool done = false;
    void Update() override {
        // Without this guard each later frame would make another "S" and spoil the expected log.
        if (done) return;
        done = true;
        GameObject* go = gameObject()->scene()->CreateGameObject("S");
        go->AddComponent<Probe>();
        // Marks the point where AddComponent has returned, which shows which hooks ran inside the
        // call.
        g_log.push_back("after-add");
    }
};

// Logs its per-frame hooks; the target of a Stopper.
class Watched : public Behaviour {
    ENGINE_COMPONENT(Watched)
public:
    void Update() override { g_log.push_back("C.Update"); }
    void LateUpdate() override { g_log.push_back("C.LateUpdate"); }
};

// In its Update, runs what the test gives it once.
class Stopper : public Behaviour {
    ENGINE_COMPONENT(Stopper)
public:
    std::function<void()> act;
    void Update() override {
        g_log.push_back("B.Update");
        // The exchange empties act before the call, so the action runs in one Update only, and the
        // function being run stays alive as a temporary even if the action touches this behaviour.
        if (act) std::exchange(act, nullptr)();
    }
};

// On an active object outside construction, Awake and OnEnable have already run and been logged
// when this returns. A null parent puts the object at the top level.
Probe* MakeProbe(Scene& s, const std::string& id, Transform* parent = nullptr) {
    return s.CreateGameObject(id, parent)->AddComponent<Probe>();
}

class LifecycleTest : public ::testing::Test {
protected:
    // The fixture is built anew for each test but the log is global, so leftovers from the test
    // before must go.
    void SetUp() override { g_log.clear(); }
    // Must stay declared before the loop, which is constructed from it: members are built in this
    // order and destroyed in reverse.
    Scene scene;
    FrameLoop loop{scene};
};

}  // namespace

TEST_F(LifecycleTest, LoadedTreeGetsAwakeAndOnEnableForAllBeforeAnyStart) {
    // Between Begin and EndConstruction no hooks run, and ending it does not run them either; they
    // wait for Activate.
    scene.BeginConstruction();
    GameObject* a = scene.CreateGameObject("A");
    a->AddComponent<Probe>();
    GameObject* b = scene.CreateGameObject("B", a->transform());
    b->AddComponent<Probe>();
    GameObject* c = scene.CreateGameObject("C", a->transform());
    c->SetActive(false);
    c->AddComponent<Probe>();
    scene.EndConstruction();
    EXPECT_TRUE(g_log.empty());
    scene.Activate(a);
    // The parent comes first, and each object gets both hooks before the next one has any. C is
    // switched off and gets none.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}));
    g_log.clear();
    // 0.02 seconds is exactly one fixed step, so each hook shows up once.
    loop.RunFrame(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate",
                                               "A.Update", "B.Update"}));
    // The inactive object wakes when first switched on, and starts before its first update.
    g_log.clear();
    c->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
    g_log.clear();
    loop.RunFrame(0.0);
    // C.Start comes ahead of even A.Update: pending starts all run before the first update of the
    // frame. A frame of zero length has no fixed step.
    EXPECT_EQ(g_log, (std::vector<std::string>{"C.Start", "A.Update", "B.Update", "C.Update"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringAFrameStartsAtTheNextFrameBeforeItsFixedSteps) {
    scene.CreateGameObject("spawner")->AddComponent<Spawner>();
    loop.RunFrame(0.0);
    // Awake and OnEnable run inside AddComponent, but S gets neither Start nor Update in the frame
    // that made it.
    EXPECT_EQ(g_log, (std::vector<std::string>{"S.Awake", "S.OnEnable", "after-add"}));
    g_log.clear();
    loop.RunFrame(0.02);
    EXPECT_EQ(g_log, (std::vector<std::string>{"S.Start", "S.FixedUpdate", "S.Update"}));
}

TEST_F(LifecycleTest, SwitchingOffAndOnRunsOnlyTheEnableHooks) {
    Probe* p = MakeProbe(scene, "P");
    loop.RunFrame(0.0);
    g_log.clear();
    p->gameObject()->SetActive(false);
    p->gameObject()->SetActive(true);
    // P started in the frame before, so no second Awake or Start is due.
    EXPECT_EQ(g_log, (std::vector<std::string>{"P.OnDisable", "P.OnEnable"}));
    // A parent switched off hides the child's hooks too.
    Probe* child = MakeProbe(scene, "K", p->transform());
    g_log.clear();
    p->gameObject()->SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"P.OnDisable", "K.OnDisable"}));
    EXPECT_FALSE(child->isActiveAndEnabled());
    // The child's own switch is untouched; only its place under a switched-off parent silences it.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    g_log.clear();
    loop.RunFrame(0.02);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoStale) {
    Probe* p = MakeProbe(scene, "P");
    MakeProbe(scene, "Q", p->transform());
    Handle<GameObject> h(p->gameObject());
    Handle<Probe> hp(p);
    loop.RunFrame(0.0);
    g_log.clear();
    scene.Destroy(p->gameObject());
    EXPECT_TRUE(h);  // still there until the flush
    EXPECT_TRUE(p->gameObject()->isQueuedForDestroy());
    // Find skips a queued object at once, although handles still reach it.
    EXPECT_EQ(scene.Find("P"), nullptr);
    loop.RunFrame(0.0);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hp);
    // The whole tree is disabled before any part of it is destroyed, parents first. No P.Update
    // appears: a queued object is passed over in the frame that ends with its removal.
    EXPECT_EQ(g_log, (std::vector<std::string>{"P.OnDisable", "Q.OnDisable", "P.OnDestroy", "Q.OnDestroy"}));
    // A new object may reuse the slot; the old handle still reads empty.
    GameObject* fresh = scene.CreateGameObject("fresh");
    EXPECT_FALSE(h);
    EXPECT_TRUE(Handle<GameObject>(fresh));
}

TEST_F(LifecycleTest, WhatAnEarlierUpdateSwitchesOffOrDestroysSkipsTheRestOfThatFrame) {
    struct Case {
        const char* what;
        std::function<void(Scene&, Watched*)> act;
    };
    const Case cases[] = {
        {"behaviour switched off", [](Scene&, Watched* c) { c->SetEnabled(false); }},
        {"object switched off", [](Scene&, Watched* c) { c->gameObject()->SetActive(false); }},
        {"parent switched off",
         [](Scene&, Watched* c) { c->transform()->parent()->gameObject()->SetActive(false); }},
        {"object destroyed", [](Scene& s, Watched* c) { s.Destroy(c->gameObject()); }},
        {"behaviour destroyed", [](Scene& s, Watched* c) { s.Destroy(c); }},
    };
    for (const Case& k : cases) {
        Scene s;
        FrameLoop l{s};
        auto* b = s.CreateGameObject("B")->AddComponent<Stopper>();  // B runs before C
        GameObject* parent = s.CreateGameObject("parent");
        Watched* c = s.CreateGameObject("C", parent->transform())->AddComponent<Watched>();
        // Lets both behaviours start while act is still empty, so the next frame holds nothing but
        // updates.
        l.RunFrame(0.0);
        g_log.clear();
        // The captured references to s and k stay valid because the action runs in the very next
        // frame, within this pass of the loop.
        b->act = [&s, c, &k] { k.act(s, c); };
        l.RunFrame(0.0);
        // C.LateUpdate must be missing too, not just C.Update.
        EXPECT_EQ(g_log, std::vector<std::string>{"B.Update"}) << k.what;
    }
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTime) {
    Probe* p = MakeProbe(scene, "P");
    Handle<GameObject> h(p->gameObject());
    scene.Destroy(p->gameObject(), 0.5f);
    scene.time().SetTimeScale(0.0f);
    // At time scale 0 no game time passes, so these 100 frames take nothing off the delay.
    for (int i = 0; i < 100; ++i) loop.RunFrame(1.0 / 60);
    EXPECT_TRUE(h);
    scene.time().SetTimeScale(1.0f);
    // 29 frames of 1/60 make about 0.483 seconds, short of 0.5; the thirtieth reaches it.
    for (int i = 0; i < 29; ++i) loop.RunFrame(1.0 / 60);
    EXPECT_TRUE(h);
    loop.RunFrame(1.0 / 60);
    EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeWithACatchUpCap) {
    MakeProbe(scene, "P");
    auto fixedCount = [&] { return std::count(g_log.begin(), g_log.end(), std::string("P.FixedUpdate")); };
    for (int i = 0; i < 60; ++i) loop.RunFrame(1.0 / 60);
    // 60 frames make one second, and one second holds 50 steps of 0.02.
    EXPECT_EQ(fixedCount(), 50);
    g_log.clear();
    scene.time().SetTimeScale(0.2f);
    for (int i = 0; i < 60; ++i) loop.RunFrame(1.0 / 60);
    // The step keeps its length in game time: 0.2 seconds of it hold 10 steps.
    EXPECT_EQ(fixedCount(), 10);
    g_log.clear();
    scene.time().SetTimeScale(0.0f);
    loop.RunFrame(1.0);
    EXPECT_EQ(fixedCount(), 0);
    EXPECT_EQ(scene.time().deltaTime(), 0.0f);
    g_log.clear();
    scene.time().SetTimeScale(1.0f);
    loop.RunFrame(5.0);  // a long hitch: at most a third of a second of game time
    // The capped 0.3333 seconds hold 16 whole steps of 0.02, with about 0.013 left over. The
    // unscaled delta is not capped.
    EXPECT_EQ(fixedCount(), 16);
    EXPECT_NEAR(scene.time().deltaTime(), 0.3333f, 1e-6);
    EXPECT_FLOAT_EQ(scene.time().unscaledDeltaTime(), 5.0f);
}

TEST_F(LifecycleTest, FindSeesActiveObjectsAndPathsSeeInactiveOnes) {
    GameObject* root = scene.CreateGameObject("Canvas");
    GameObject* ui = scene.CreateGameObject("UI", root->transform());
    GameObject* btn = scene.CreateGameObject("btn", ui->transform());
    ui->SetActive(false);
    // btn is itself switched on, but its parent is not, and that is enough to hide it.
    EXPECT_EQ(scene.Find("btn"), nullptr);
    EXPECT_EQ(scene.Find("Canvas"), root);
    // This path starts below the transform it is called on, while FindPath names the top object as
    // well.
    EXPECT_EQ(root->transform()->Find("UI/btn"), btn->transform());
    EXPECT_EQ(scene.FindPath("Canvas/UI/btn"), btn);
    EXPECT_EQ(root->transform()->Find("UI/nope"), nullptr);
    EXPECT_EQ(btn->path(), "Canvas/UI/btn");
}

TEST_F(LifecycleTest, ComponentLookupsInChildrenAndParents) {
    Probe* top = MakeProbe(scene, "top");
    GameObject* mid = scene.CreateGameObject("mid", top->transform());
    Probe* leaf = MakeProbe(scene, "leaf", mid->transform());
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(), leaf);
    EXPECT_EQ(mid->GetComponentInParent<Probe>(), top);
    // The object asked is part of its own search: the two are top and leaf.
    EXPECT_EQ(top->gameObject()->GetComponentsInChildren<Probe>().size(), 2u);
    mid->SetActive(false);
    // leaf is inactive through mid, so it is found only when inactive objects are asked for.
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Probe>(true), leaf);
    EXPECT_EQ(top->gameObject()->GetComponentsInChildren<Probe>().size(), 1u);
}

// A behaviour put away after its OnEnable but before its Start (a pool's spare copy) gets its Start
// only once it is on again, then before its first Update; one destroyed while put away never starts.
TEST_F(LifecycleTest, APutAwayBehaviourStartsWhenItIsFirstOnAgain) {
    struct Case {
        const char* what;
        std::function<void(Probe*)> off, on;
    };
    const Case cases[] = {
        {"object switched off", [](Probe* p) { p->gameObject()->SetActive(false); },
         [](Probe* p) { p->gameObject()->SetActive(true); }},
        {"parent switched off", [](Probe* p) { p->transform()->parent()->gameObject()->SetActive(false); },
         [](Probe* p) { p->transform()->parent()->gameObject()->SetActive(true); }},
        {"behaviour disabled", [](Probe* p) { p->SetEnabled(false); }, [](Probe* p) { p->SetEnabled(true); }},
    };
    for (const Case& k : cases) {
        Scene s;
        FrameLoop l{s};
        Probe* p = MakeProbe(s, "P", s.CreateGameObject("pool")->transform());
        k.off(p);
        // Several frames pass so that a Start merely delayed by a frame or two would show up as
        // missing after the switch-on.
        for (int i = 0; i < 5; ++i) l.RunFrame(0.0);
        g_log.clear();
        k.on(p);
        l.RunFrame(0.0);
        l.RunFrame(0.0);
        // OnEnable comes straight from the switch, Start from the first frame; the second frame
        // adds only an Update.
        EXPECT_EQ(g_log, (std::vector<std::string>{"P.OnEnable", "P.Start", "P.Update", "P.Update"}))
            << k.what;

        Probe* q = MakeProbe(s, "Q");
        q->gameObject()->SetActive(false);
        l.RunFrame(0.0);
        s.Destroy(q->gameObject());
        g_log.clear();
        l.RunFrame(0.0);
        // Q was disabled before the log was cleared, so OnDisable does not run again, and the
        // removal comes after the frame's updates.
        EXPECT_EQ(g_log, (std::vector<std::string>{"P.Update", "Q.OnDestroy"})) << k.what;
    }
}

// Services: one per kind and scene, made on first use, and torn down newest first (a service may
// use those it asked for while it was made).
TEST(SceneService, OnePerKindAndSceneTornDownNewestFirst) {
    // Static because the local classes below cannot use the function's ordinary local variables;
    // it is cleared first in case the test runs more than once in a process.
    static std::vector<std::string> order;
    struct Clock : SceneService {
        explicit Clock(Scene&) {}
        ~Clock() override { order.push_back("Clock"); }
    };
    struct Timer : SceneService {
        Clock& clock;
        // Asking for the Clock here makes it first, so it is the older service and outlives the
        // Timer that refers to it.
        explicit Timer(Scene& s) : clock(s.Service<Clock>()) {}
        ~Timer() override { order.push_back("Timer"); }
    };
    order.clear();
    {
        Scene a, b;
        Timer& t = a.Service<Timer>();
        EXPECT_EQ(&a.Service<Timer>(), &t);
        EXPECT_EQ(&a.Service<Clock>(), &t.clock);
        EXPECT_NE(&b.Service<Clock>(), &t.clock);
        EXPECT_TRUE(order.empty());
    }
    // b is declared last and so dies first, giving the first "Clock"; then a drops its Timer
    // before its Clock.
    EXPECT_EQ(order, (std::vector<std::string>{"Clock", "Timer", "Clock"}));
}

// What a dying object's OnDestroy makes under it goes with it in the same flush, hooks and all,
// instead of being left pointing to a freed parent.
namespace {
// Makes a probe under itself as it is destroyed.
class Leaver : public Behaviour {
    ENGINE_COMPONENT(Leaver)
public:
    // The new probe wakes at once, under an object that is already being destroyed.
    void OnDestroy() override { MakeProbe(*gameObject()->scene(), "late", transform()); }
};
}  // namespace

TEST_F(LifecycleTest, AChildMadeByOnDestroyGoesWithItsParent) {
    GameObject* dying = scene.CreateGameObject("dying");
    dying->AddComponent<Leaver>();
    Handle<GameObject> kept(MakeProbe(scene, "kept")->gameObject());
    loop.RunFrame(0.0);
    g_log.clear();
    scene.Destroy(dying);
    scene.FlushDestroyed();
    EXPECT_EQ(scene.Find("late"), nullptr);
    // Only "kept" remains; neither "dying" nor "late" is counted.
    EXPECT_EQ(scene.objectCount(), 1u);
    EXPECT_TRUE(kept);
    // The flush is called without a frame, so "late" goes from waking to destruction with no Start
    // in between.
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.OnDisable", "late.OnDestroy"}));
}
