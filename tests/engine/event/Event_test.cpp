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

// Counts its hits where the test can read them after the target is gone.
class Target : public Behaviour {
    ENGINE_COMPONENT(Target)
public:
    int* hits = nullptr;
    void OnHit(int) { ++*hits; }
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
    // A handler that takes itself out leaves the event empty: the next raise calls nothing.
    Event<int> once;
    log.clear();
    Listener c{&once, &log, "c"};
    once.Add(&c, &Listener::OnAndRemoveSelf);
    once.Invoke(3);
    EXPECT_TRUE(once.empty());
    once.Invoke(4);
    EXPECT_EQ(log, (std::vector<std::string>{"cx3"}));
}

TEST(Event, DestroyedSceneSubscribersAreSkipped) {
    Scene scene;
    Event<int> ev;
    int goneHits = 0, keptHits = 0;
    auto* gone = scene.CreateGameObject("gone")->AddComponent<Target>();
    auto* kept = scene.CreateGameObject("kept")->AddComponent<Target>();
    gone->hits = &goneHits;
    kept->hits = &keptHits;
    ev.Add(gone, &Target::OnHit);
    ev.Add(kept, &Target::OnHit);
    ev.Invoke(1);
    EXPECT_EQ(goneHits, 1);
    scene.Destroy(gone->gameObject());
    scene.FlushDestroyed();
    ev.Invoke(1);  // the freed subscriber is not called (ASan would see the access)
    EXPECT_EQ(goneHits, 1);
    EXPECT_EQ(keptHits, 2);
}

TEST(Callback, EmptySlotIsSkippedAndReassignWorks) {
    Callback<int> cb;
    EXPECT_FALSE(cb);
    EXPECT_NO_THROW(cb.Invoke(1));
    int got = 0;
    cb = [&](int v) { got = v; };
    cb(7);
    EXPECT_EQ(got, 7);
}
