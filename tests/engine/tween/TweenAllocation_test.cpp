/*
 * Replaces the global allocation operators with malloc-based ones that can count calls, then
 * checks that running tweens do not touch the heap. The replacements serve the whole binary but
 * count only while g_counting is on. The test therefore creates and starts its tweens first and
 * switches counting on just for the measured frames.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

// Counts heap allocations of this test binary while `g_counting` is on.
namespace {
// Neither variable is atomic, so counting assumes that one thread allocates at a time.
bool g_counting = false;
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Over-aligned allocations go through their own operator; count those too.
void* operator new(std::size_t size, std::align_val_t align) {
    if (g_counting) ++g_allocations;
    const auto a = static_cast<std::size_t>(align);
    // aligned_alloc wants a size that is a multiple of the alignment: 40 bytes at alignment 32
    // become 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
// Memory from malloc and from aligned_alloc is both released with free, so the four delete
// operators share one body.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

using namespace engine;

TEST(TweenAllocationTest, RunningTweensAllocateNothingPerFrame) {
    Scene scene;
    FrameLoop loop{scene};
    GameObject* go = scene.CreateGameObject("Target");
    TweenRunner& runner = scene.Service<TweenRunner>();
    std::string label;
    // Reserved up front so that the setter's assignment of the short text never has to grow the
    // string.
    label.reserve(64);
    float f = 0.0f;
    Tweens::Move(go->transform(), {1, 2, 3}, 100.0f);
    Tweens::Rotate(go->transform(), {0, 90, 0}, 100.0f).SetLoops(-1, LoopType::Yoyo);
    Tweens::Scale(go->transform(), 2.0f, 0.5f).SetLoops(-1, LoopType::Incremental);
    Tweens::MoveX(go->transform(), 5.0f, 100.0f);
    runner
        .TweenFloat(
            go, [&] { return f; }, [&](float v) { f = v; }, 1.0f, 100.0f)
        .SetRealTime();
    runner.TweenText(
        go, [&](const std::string& s) { label = s; }, "1234567", 100.0f);
    Tweens::ShakeLocalPosition(go->transform(), 100.0f, 1.0f, 10);
    // Two short ones end inside the counted frames: removing them must not allocate either.
    runner.TweenFloat(
        go, [&] { return f; }, [&](float) {}, 1.0f, 0.3f);
    Tweens::MoveY(go->transform(), 1.0f, 0.2f).SetDelay(0.1f);
    for (int i = 0; i < 3; ++i) loop.RunFrame(1.0 / 60.0);  // starts every tween

    g_allocations = 0;
    g_counting = true;
    // These 120 frames last 2 s, enough for several 0.5 s passes of the scale tween and for the
    // two short tweens to end.
    for (int i = 0; i < 120; ++i) loop.RunFrame(1.0 / 60.0);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    // Nine tweens were made and the two short ones have ended.
    EXPECT_EQ(runner.activeCount(), 7);

    // The counter itself sees allocations.
    g_counting = true;
    // Without this check a counter that never counted would pass the test above with zero.
    auto probe = std::make_unique<int>(1);
    g_counting = false;
    EXPECT_EQ(g_allocations, 1);
}
