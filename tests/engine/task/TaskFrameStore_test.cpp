#include "engine/task/TaskFrameStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A frame handed back serves the next frame of its size class, and only frames of its class: the
// whole room asked for is written each time (a sanitizer build sees a block smaller than asked).
TEST(TaskFrameStore, AFrameGivenBackServesTheNextOfItsSizeClassOnly) {
    TaskFrameStore store;
    void* a = store.Take(100);
    std::memset(a, 1, 100);
    store.Give(a, 100);
    EXPECT_EQ(store.spareCount(), 1u);

    void* b = store.Take(128);  // same class (65..128 bytes)
    std::memset(b, 2, 128);
    EXPECT_EQ(b, a);
    EXPECT_EQ(store.spareCount(), 0u);
    store.Give(b, 128);

    void* c = store.Take(129);  // the next class up: a fresh block
    std::memset(c, 3, 129);
    EXPECT_NE(c, a);
    EXPECT_EQ(store.spareCount(), 1u);
    store.Give(c, 129);

    void* big = store.Take(TaskFrameStore::kLargest + 1);  // beyond the classes: the heap's own
    std::memset(big, 4, TaskFrameStore::kLargest + 1);
    store.Give(big, TaskFrameStore::kLargest + 1);
    EXPECT_EQ(store.spareCount(), 2u);
}

TEST(TaskFrameStore, KeepsABoundedNumberOfSpares) {
    TaskFrameStore store;
    std::vector<void*> frames;
    for (size_t i = 0; i < TaskFrameStore::kKeptPerClass + 10; ++i) frames.push_back(store.Take(64));
    for (void* f : frames) store.Give(f, 64);
    EXPECT_EQ(store.spareCount(), TaskFrameStore::kKeptPerClass);
}

class Ticker : public Behaviour {
    ENGINE_COMPONENT(Ticker)
public:
    int ends = 0;
    Task Once() {
        co_await NextFrame{};
        ++ends;
    }
};

// The game's tasks come from the program's store: a task that ends leaves its frame for the next.
TEST(TaskFrameStore, EndedTasksLeaveTheirFramesForTheNext) {
    Scene scene;
    FrameLoop loop{scene};
    auto* t = scene.CreateGameObject("T")->AddComponent<Ticker>();
    loop.RunFrame(1.0 / 60.0);
    t->StartTask(t->Once());
    loop.RunFrame(1.0 / 60.0);
    loop.RunFrame(1.0 / 60.0);
    const size_t spares = TaskFrameStore::global().spareCount();
    for (int i = 0; i < 5; ++i) {
        t->StartTask(t->Once());
        loop.RunFrame(1.0 / 60.0);
        loop.RunFrame(1.0 / 60.0);
        EXPECT_EQ(TaskFrameStore::global().spareCount(), spares) << "round " << i;
    }
    EXPECT_EQ(t->ends, 6);
#ifndef IRONLANE_POOL_PLAIN_NEW
    EXPECT_GE(spares, 1u);
#endif
}

}  // namespace
