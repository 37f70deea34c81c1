#include "engine/event/Event.h"

#include <gtest/gtest.h>

#include "engine/event/Callback.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
struct Listener {
    Event<int>* ev = nullptr;
    std::vector<std::string>* log = nullptr;
    std::string id;
    void On(int v) { log->push_back(id + std::to_string(v)); }
    void OnAndRemoveSelf(int v) {
        log->push_back(id + "x" + std::to_string(v));
        ev->Remove(this, &Listener::OnAndRemoveSelf);
    }
    void OnAndAdd(int v) {
        log->push_back(id + "+" + std::to_string(v));
        ev->Add(this, &Listener::On);
    }
};

class Target : public Behaviour {
    ENGINE_COMPONENT(Target)
public:
    int hits = 0;
    void OnHit(int) { ++hits; }
};
}  // namespace

TEST(Event, DuplicatesAllowedAndRemoveTakesTheLastMatch) {
    Event<int> ev;
    std::vector<std::string> log;
    Listener a{&ev, &log, "a"}, b{&ev, &log, "b"};
    ev.Add(&a, &Listener::On);
    ev.Add(&b, &Listener::On);
    ev.Add(&a, &Listener::On);
    ev.Remove(&a, &Listener::On);
    ev.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1"}));
    ev.Remove(&b, &Listener::OnAndAdd);  // not subscribed: nothing happens
    EXPECT_EQ(ev.size(), 2u);
}

TEST(Event, HandlersChangingTheListDuringARaiseSeeTheSnapshot) {
    Event<int> ev;
    std::vector<std::string> log;
    Listener a{&ev, &log, "a"}, b{&ev, &log, "b"};
    ev.Add(&a, &Listener::OnAndRemoveSelf);
    ev.Add(&b, &Listener::OnAndAdd);
    ev.Invoke(1);  // the added handler waits for the next raise
    EXPECT_EQ(log, (std::vector<std::string>{"ax1", "b+1"}));
    log.clear();
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b+2", "b2"}));
    Event<int> empty;
    empty.Invoke(3);  // skipped
}

TEST(Event, DestroyedSceneSubscribersAreSkipped) {
    Scene scene;
    Event<int> ev;
    auto* t = scene.CreateGameObject("t")->AddComponent<Target>();
    ev.Add(t, &Target::OnHit);
    ev.Invoke(1);
    EXPECT_EQ(t->hits, 1);
    scene.Destroy(t->gameObject());
    scene.FlushDestroyed();
    ev.Invoke(1);  // must not touch freed memory (ASan checks)
}

TEST(Callback, EmptySlotIsSkippedAndReassignWorks) {
    Callback<int> cb;
    cb.Invoke(1);
    int got = 0;
    cb = [&](int v) { got = v; };
    cb(7);
    EXPECT_EQ(got, 7);
}
