#include "engine/event/Connection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/event/Event.h"

using namespace engine;

namespace {
struct Recorder {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void On(int v) { log->push_back(id + std::to_string(v)); }
};
}  // namespace

TEST(Connection, OwnsExactlyItsSubscriptionUntilItDiesOrIsReplaced) {
    Event<int> ev;
    std::vector<std::string> log;
    Recorder a{&log, "a"};
    ev.Add(&a, &Recorder::On);  // a plain subscription of the same method is not the connection's
    {
        Connection c = ev.Connect(&a, &Recorder::On);
        EXPECT_TRUE(c.connected());
        ev.Invoke(1);
    }
    ev.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a1", "a2"}));

    // Wiring again through the same member replaces the subscription instead of doubling it.
    Event<int> wired;
    log.clear();
    Connection slot;
    for (int i = 0; i < 3; ++i) slot = wired.Connect(&a, &Recorder::On);
    wired.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a3"}));
    EXPECT_EQ(wired.size(), 1u);
}

TEST(Connection, MovedConnectionKeepsTheSubscriptionAndResetDropsIt) {
    Event<int> ev;
    int hits = 0;
    Connection first = ev.Connect([&](int) { ++hits; });
    Connection moved = std::move(first);
    // The moved-from one holds nothing: resetting it leaves the subscription alone.
    first.Reset();                    // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(first.connected());  // NOLINT(bugprone-use-after-move)
    ev.Invoke(0);
    EXPECT_EQ(hits, 1);

    // Assigning over a live connection drops what it held.
    Connection other = ev.Connect([&](int) { hits += 10; });
    other = std::move(moved);
    ev.Invoke(0);
    EXPECT_EQ(hits, 2);

    other.Reset();
    other.Reset();  // twice is harmless
    ev.Invoke(0);
    EXPECT_EQ(hits, 2);
    EXPECT_TRUE(ev.empty());
}

TEST(Connection, FollowsAMovedEventAndOutlivesADestroyedOne) {
    int hits = 0;
    auto ev = std::make_unique<Event<int>>();
    Connection c = ev->Connect([&](int) { ++hits; });
    Event<int> moved = std::move(*ev);
    ev.reset();
    moved.Invoke(0);
    EXPECT_EQ(hits, 1);
    c.Reset();  // takes the subscription out of the event it now lives in
    EXPECT_TRUE(moved.empty());

    // An event destroyed first leaves the connection inert: resetting or dying touches nothing.
    Connection late;
    {
        Event<int> shortLived;
        late = shortLived.Connect([&](int) { ++hits; });
    }
    EXPECT_FALSE(late.connected());
    late.Reset();
}

TEST(Connection, DisconnectingDuringARaiseTakesEffectFromTheNextRaise) {
    Event<> ev;
    std::vector<std::string> log;
    Connection a, b;
    a = ev.Connect([&] {
        log.push_back("a");
        a.Reset();  // its own subscription
        b.Reset();  // a later one in the same raise
    });
    b = ev.Connect([&] { log.push_back("b"); });
    ev.Invoke();  // the raise calls the list as it was when it began
    ev.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(ev.empty());
}
