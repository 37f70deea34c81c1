// One frame of the engine's loop at a busy game's scale: 1,000 behaviours with per-frame work,
// 200 timed tasks waiting (half on frames, half on seconds) and 500 running tweens (positions,
// scales and colours; half of them looping). Prints microseconds per frame (Google Benchmark's
// time) and heap allocations per frame once warmed up (must be 0).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

class Spinner : public Behaviour {
    ENGINE_COMPONENT(Spinner)
public:
    float angle = 0.0f;
    void Update() override {
        angle += 90.0f * gameObject()->scene()->time().deltaTime();
        if (angle > 360.0f) angle -= 360.0f;
    }
};

class Waiter : public Behaviour {
    ENGINE_COMPONENT(Waiter)
public:
    int wakes = 0;
    Task EveryFrame() {
        while (true) {
            co_await NextFrame{};
            ++wakes;
        }
    }
    Task EverySecond() {
        while (true) {
            co_await WaitSeconds{1.0f};
            ++wakes;
        }
    }
};

// A colour to tween, as a sprite or a material tint has.
class Tint : public Component {
    ENGINE_COMPONENT(Tint)
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

private:
    Color color_ = Color::white();
};

// Far longer than any run of the benchmark: the one-shot tweens keep running throughout.
constexpr float kLongTween = 1.0e5f;

void AddTween(GameObject* go, int i) {
    Transform* t = go->transform();
    const bool looping = i % 2 == 0;
    const float duration = looping ? 0.5f + static_cast<float>(i % 7) * 0.25f : kLongTween;
    TweenHandle h;
    switch (i % 3) {
        case 0:
            h = Tweens::Move(t, t->position() + Vector3{0, 2, 1}, duration);
            break;
        case 1:
            h = Tweens::Scale(t, 1.5f, duration);
            break;
        default:
            h = Tweens::ColorTo(go->AddComponent<Tint>(), Color{1, 0, 0, 0.5f}, duration);
            break;
    }
    if (looping) h.SetLoops(-1, i % 4 == 0 ? LoopType::Yoyo : LoopType::Restart);
    if (i % 5 == 0) h.SetEase(Ease::Linear);
}

struct World {
    Scene scene;
    FrameLoop loop{scene};
    World() {
        for (int i = 0; i < 1000; ++i) {
            GameObject* go = scene.CreateGameObject("spinner");
            go->AddComponent<Spinner>();
            go->transform()->SetPosition({static_cast<float>(i % 10), 0, static_cast<float>(i)});
        }
        for (int i = 0; i < 200; ++i) {
            auto* w = scene.CreateGameObject("waiter")->AddComponent<Waiter>();
            w->StartTask(i % 2 ? w->EveryFrame() : w->EverySecond());
        }
        for (int i = 0; i < 500; ++i) {
            GameObject* go = scene.CreateGameObject("tweened");
            go->transform()->SetPosition({static_cast<float>(i % 20), 1, static_cast<float>(i)});
            AddTween(go, i);
        }
        for (int i = 0; i < 120; ++i) loop.RunFrame(1.0 / 60);
    }
};

void BM_Frame(benchmark::State& state) {
    World world;
    long long frames = 0;
    long long before = bench::Allocations();
    for (auto _ : state) {
        world.loop.RunFrame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["tweens"] = world.scene.Service<TweenRunner>().activeCount();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
