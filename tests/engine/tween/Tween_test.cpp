/*
 * Checks the timing and lifetime rules of tweens: easing, delay, loops, completion, killing,
 * relative ends and time scale. Most tests animate the fixture's value through FloatTween, advance
 * the frame loop in steps of kDt and read the value after a frame. Others tween the target's
 * transform or count calls of the setter and the completion callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Frame steps that are exact in binary, so pass boundaries fall on frames.
constexpr double kDt = 0.25;

class TweenTest : public ::testing::Test {
protected:
    // Declared first because the loop, the target and the runner are initialised from it, and it
    // must outlive the loop.
    Scene scene;
    FrameLoop loop{scene};
    GameObject* go = scene.CreateGameObject("Target");
    TweenRunner& runner = scene.Service<TweenRunner>();
    float value = 0.0f;

    // Animates value from whatever it holds when the tween starts. The tween is bound to go, so
    // destroying go ends it.
    TweenHandle FloatTween(float end, float duration) {
        return runner.TweenFloat(
            go, [this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) loop.RunFrame(dt);
    }
    // The first entry is the value after one frame, not the start value.
    std::vector<float> Sample(int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            loop.RunFrame(kDt);
            out.push_back(value);
        }
        return out;
    }
};

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    // A size mismatch returns from this helper before the loop can read past the end; the calling
    // test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << "frame " << i;
}

}  // namespace

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEndIsExact) {
    Tweens::Move(go->transform(), {4, 0, 0}, 1.0f);
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        loop.RunFrame(kDt);
        xs.push_back(go->transform()->position().x);
    }
    // OutQuad is 1 - (1 - t)^2, which gives 0.4375, 0.75 and 0.9375 at the quarters.
    ExpectNear(xs, {4 * 0.4375f, 4 * 0.75f, 4 * 0.9375f, 4.0f});
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsAndLeftoverTimeCounts) {
    value = 1.0f;
    FloatTween(9.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.375f);
    loop.RunFrame(kDt);
    EXPECT_FLOAT_EQ(value, 1.0f);
    value = 5.0f;        // moved by other code during the delay
    loop.RunFrame(kDt);  // the delay ends 0.125 s into this frame
    // The frame ends at 0.5 s and the delay at 0.375 s, so 0.125 s count for the tween. It starts
    // from 5, not from the 1 seen when it was made, and reaches 5.5.
    EXPECT_FLOAT_EQ(value, 5.0f + 4.0f * 0.125f);
    loop.RunFrame(kDt);
    EXPECT_FLOAT_EQ(value, 5.0f + 4.0f * 0.375f);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        std::vector<float> values;  // 0 → 1 linear over 1 s, two passes, a frame every 0.25 s
    };
    // The types differ from the fourth frame on, where the first pass ends. Restart already shows
    // the start of the second pass, Yoyo turns back from 1 and Incremental climbs on from 1. At
    // the very end Restart shows its end value and not 0.
    const Case cases[] = {
        {LoopType::Restart, {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
        {LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}},
        {LoopType::Incremental, {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        value = 0.0f;
        int completions = 0;
        TweenHandle h = FloatTween(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] {
            ++completions;
        });
        std::vector<float> got = Sample(8);
        ExpectNear(got, c.values);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(h.IsActive());
        // The extra frames show that an ended tween neither completes twice nor stays in the
        // runner.
        Frames(4);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(runner.size(), 0u);
    }
}

TEST_F(TweenTest, YoyoMirrorsTheEasedCurve) {
    FloatTween(1.0f, 1.0f).SetLoops(2, LoopType::Yoyo);  // OutQuad
    std::vector<float> got = Sample(7);
    // The way back replays the eased curve in reverse, so 1.25 s shows 0.9375 again. Easing the
    // return as a move of its own would give 1 - 0.4375 = 0.5625.
    ExpectNear(got, {0.4375f, 0.75f, 0.9375f, 1.0f, 0.9375f, 0.75f, 0.4375f});
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo, LoopType::Incremental}) {
        SCOPED_TRACE(static_cast<int>(type));
        value = 0.0f;
        bool completed = false;
        TweenHandle h = FloatTween(1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, type).OnComplete([&] {
            completed = true;
        });
        // 400 frames are 100 s, or 200 passes of 0.5 s; with Incremental each pass adds 1.
        Frames(400);
        EXPECT_FALSE(completed);
        EXPECT_TRUE(h.IsActive());
        h.Kill(true);  // stops, but an endless tween has nothing to complete
        EXPECT_FALSE(completed);
        if (type == LoopType::Incremental) {
            EXPECT_NEAR(value, 200.0f, 1e-3f);
        } else {
            EXPECT_LE(value, 1.0f);
        }
        h.Kill();
        loop.RunFrame(kDt);
        EXPECT_EQ(runner.size(), 0u);
    }
}

TEST_F(TweenTest, KillFromOwnCompletionAndKillingAnEndedTweenAreNoOps) {
    int completions = 0;
    // Declared before the assignment because the callback captures it by reference; it holds the
    // tween by the time the callback runs.
    TweenHandle h;
    h = FloatTween(2.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
        // The tween is already completing here. If either call completed it again, the callback
        // would call itself without end.
        h.Kill();
        h.Kill(true);
    });
    Frames(2);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(value, 2.0f);
    EXPECT_EQ(h.get(), nullptr);
    value = 7.0f;
    h.Kill(true);  // long gone
    // The tween is gone, so settings made through the old handle have no effect and this callback
    // never runs.
    h.SetLoops(3).OnComplete([&] { ++completions; });
    Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(value, 7.0f);
}

TEST_F(TweenTest, KillStopsWhereItStandsAndKillCompleteJumpsToTheEnd) {
    int completions = 0;
    TweenHandle h = FloatTween(4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    loop.RunFrame(kDt);
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    Frames(5);
    // One quarter of the way to 4 was covered before the kill, and no later frame moves it.
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 0);

    value = 0.0f;
    TweenHandle g =
        FloatTween(4.0f, 1.0f).SetLoops(3, LoopType::Incremental).OnComplete([&] { ++completions; });
    loop.RunFrame(kDt);
    g.Kill(true);
    // Completing jumps to the end of all passes, not of the current one: 3 * 4 = 12.
    EXPECT_FLOAT_EQ(value, 12.0f);
    EXPECT_EQ(completions, 1);
    g.Kill(true);
    Frames(2);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenMadeInACompletionStartsOnTheNextPass) {
    FloatTween(1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([this] {
        // The new tween must not run in the pass that created it, or the check for 1 below would
        // fail. In the next frame it covers half of its 0.5 s, from 1 down to 0.5.
        FloatTween(0.0f, 0.5f).SetEase(Ease::Linear);
    });
    loop.RunFrame(kDt);
    EXPECT_FLOAT_EQ(value, 1.0f);
    loop.RunFrame(kDt);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenTest, KeepsRunningOnASwitchedOffTargetAndDiesWithADestroyedOne) {
    int sets = 0;
    // The getter is constant and the setter only counts, so sets tells how many times the tween
    // wrote.
    TweenHandle h = runner.TweenFloat(
        go, [] { return 0.0f; }, [&](float) { ++sets; }, 1.0f, 10.0f);
    go->SetActive(false);
    Frames(2);
    EXPECT_EQ(sets, 2);
    EXPECT_TRUE(h.IsActive());
    scene.Destroy(go);  // queued: the tween writes nothing more, not even in this frame
    Frames(3);
    EXPECT_EQ(sets, 2);
    EXPECT_EQ(h.get(), nullptr);
    EXPECT_EQ(runner.size(), 0u);
}

TEST_F(TweenTest, FrozenAtTimeScaleZeroUnlessRealTime) {
    float real = 0.0f;
    FloatTween(1.0f, 1.0f).SetEase(Ease::Linear);
    // This tween has no owner, so it is not tied to the life of any object.
    runner
        .TweenFloat(
            nullptr, [&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetRealTime();
    scene.time().SetTimeScale(0.0f);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
    scene.time().SetTimeScale(0.5f);
    loop.RunFrame(0.5);
    // The frame of 0.5 s is scaled to 0.25 s for the normal tween, while the real-time one gets
    // the full 0.5 s and finishes.
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_FLOAT_EQ(real, 1.0f);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    value = 3.0f;
    FloatTween(2.0f, 0.5f).SetRelative();
    Frames(2);
    // The end value of 2 is added to the start of 3.
    EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(TweenTest, KillTweensOfStopsOnlyThatObjectsTweens) {
    GameObject* other = scene.CreateGameObject("Other");
    TweenHandle a = Tweens::Move(go->transform(), {1, 0, 0}, 1.0f);
    TweenHandle b = Tweens::Scale(go->transform(), 2.0f, 1.0f);
    TweenHandle c = Tweens::Move(other->transform(), {1, 0, 0}, 1.0f);
    // The tweens were made on the transform but are counted under its game object; the result is
    // the number stopped.
    EXPECT_EQ(Tweens::KillTweensOf(go), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(c.IsActive());
    loop.RunFrame(kDt);
    // Killed before their first frame, the tweens have written nothing.
    EXPECT_EQ(go->transform()->position(), Vector3::zero());
    EXPECT_EQ(runner.activeCount(), 1);
}
