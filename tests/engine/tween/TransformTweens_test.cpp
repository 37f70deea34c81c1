/*
 * Runs tweens on transforms, components and text in a real scene and compares the state after
 * known amounts of time. Most tests advance the frame loop in quarter-second steps; the shake path
 * test steps the runner directly to land on the middle and end of segments. Swatch and Fader stand
 * in for components with a colour or an alpha.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TextTween.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// A quarter is exact in binary, so four frames add up to exactly one second.
constexpr double kDt = 0.25;

// A component that exposes a colour, like a UI image.
class Swatch : public Behaviour {
    ENGINE_COMPONENT(Swatch)
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // Public so that a test can change one channel without going through SetColor.
    Color color_ = Color::white();
};

// A component that exposes an alpha, like a fade group.
class Fader : public Behaviour {
    ENGINE_COMPONENT(Fader)
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    float alpha_ = 1.0f;
};

class TransformTweensTest : public ::testing::Test {
protected:
    // Starts the shared random generator from the same state for each test, so whatever draws from
    // it repeats from run to run.
    void SetUp() override { Random::global().SetSeed(1234); }
    // The scene must stay the first member: the members below are initialised from it, and it is
    // destroyed after them.
    Scene scene;
    FrameLoop loop{scene};
    GameObject* go = scene.CreateGameObject("Target");
    Transform* t = go->transform();
    TweenRunner& runner = scene.Service<TweenRunner>();

    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) loop.RunFrame(dt);
    }
};

// q and -q are the same rotation.
bool SameRotation(Quaternion a, Quaternion b) {
    // For unit quaternions the absolute dot product is the cosine of half the angle between them.
    // The bound allows a difference of about half a degree.
    return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-5f;
}

// An empty string passes as well.
bool AllDigits(const std::string& s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

TEST_F(TransformTweensTest, LocalMoveAndOneAxisMoveLeaveTheOtherAxesToOtherCode) {
    GameObject* parent = scene.CreateGameObject("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    t->SetParent(parent->transform(), false);
    Tweens::LocalMove(t, {2, 0, 0}, 0.5f).SetEase(Ease::Linear);
    loop.RunFrame(kDt);
    // Half of the 0.5 s has passed, so the local x is 1 and the parent adds 10.
    EXPECT_EQ(t->position(), Vector3(11, 0, 0));
    loop.RunFrame(kDt);
    EXPECT_EQ(t->localPosition(), Vector3(2, 0, 0));

    Tweens::MoveY(t, 4.0f, 1.0f).SetEase(Ease::Linear);
    loop.RunFrame(kDt);
    t->SetLocalPosition({5, t->localPosition().y, 3});  // other code moves x and z meanwhile
    Frames(3);
    // The tween wrote only y. The local x of 5 and z of 3 set by other code survive, and the
    // parent's 10 makes x 15.
    EXPECT_EQ(t->position(), Vector3(15, 4, 3));
}

TEST_F(TransformTweensTest, EulerRotationTakesTheShortWayPerAxis) {
    // From 350 to 10 the short way is 20 degrees forward, so halfway stands at 360, the same as 0.
    t->SetEulerAngles({0, 350, 0});
    Tweens::Rotate(t, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_PRED2(SameRotation, t->rotation(), Quaternion::Euler(0, 0, 0));
    Frames(2);
    EXPECT_PRED2(SameRotation, t->rotation(), Quaternion::Euler(0, 10, 0));

    // The other way round: from 10 to 350 turns back by 20 degrees, not forward by 340.
    Tweens::LocalRotate(t, {0, 350, 0}, 1.0f).SetEase(Ease::Linear);
    loop.RunFrame(kDt);
    // A quarter of the 20 degrees back from 10 leaves 5.
    EXPECT_PRED2(SameRotation, t->localRotation(), Quaternion::Euler(0, 5, 0));
}

TEST_F(TransformTweensTest, IncrementalEndlessTurnAddsTheSameTurnEveryPass) {
    Tweens::Rotate(t, {0, 180, 0}, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    Frames(6);  // 1.5 passes
    // A pass continues from where the last one ended: 1.5 * 180 = 270. Starting over each pass
    // would show 90 here.
    EXPECT_PRED2(SameRotation, t->rotation(), Quaternion::Euler(0, 270, 0));
    Frames(10);  // 4 passes: a whole number of full turns
    EXPECT_PRED2(SameRotation, t->rotation(), Quaternion::identity());
}

TEST_F(TransformTweensTest, QuaternionRotationAndScale) {
    Tweens::RotateQuaternion(t, Quaternion::AngleAxis(90, Vector3::up()), 1.0f).SetEase(Ease::Linear);
    Tweens::Scale(t, 3.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_PRED2(SameRotation, t->rotation(), Quaternion::AngleAxis(45, Vector3::up()));
    // The scale starts at 1, so halfway to 3 is 2.
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
}

TEST_F(TransformTweensTest, ColourAndFadeOnComponentsThatExposeThem) {
    auto* swatch = go->AddComponent<Swatch>();
    auto* fader = go->AddComponent<Fader>();
    swatch->SetColor({1, 0, 0, 1});
    Tweens::ColorTo(swatch, Color(0, 0, 1, 0), 1.0f).SetEase(Ease::Linear);
    Tweens::FadeTo(fader, 0.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(swatch->color(), Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(fader->alpha(), 0.5f);

    // Fading a colour changes only its alpha; other code may change the rest meanwhile.
    Tweens::KillTweensOf(go);
    swatch->SetColor({0, 1, 0, 1});
    Tweens::FadeTo(swatch, 0.0f, 0.5f).SetEase(Ease::Linear);
    loop.RunFrame(kDt);
    // Red is changed between two frames of the fade. It has to survive the next one, which a tween
    // writing the whole colour would not allow.
    swatch->color_.r = 1.0f;
    loop.RunFrame(kDt);
    EXPECT_EQ(swatch->color(), Color(1, 1, 0, 0));
}

TEST_F(TransformTweensTest, ATweenBoundToAComponentDiesWithIt) {
    auto* fader = go->AddComponent<Fader>();
    TweenHandle h = Tweens::FadeTo(fader, 0.0f, 1.0f);
    scene.Destroy(fader);
    Frames(3);  // would write through a dead component if it kept running (ASan)
    // A handle may outlive its tween; get() then returns null.
    EXPECT_EQ(h.get(), nullptr);
}

TEST_F(TransformTweensTest, ShakeSegmentsFollowTheRule) {
    struct Case {
        float duration;
        int vibrato;
        bool fadeOut;
        int segments;
    };
    // The expected count is duration times vibrato, but at least 2: 0.3 * 100 = 30, while 0.1 * 10
    // = 1 is raised to 2.
    const Case cases[] = {
        {0.3f, 100, true, 30}, {0.3f, 100, false, 30}, {0.1f, 10, true, 2}, {1.0f, 5, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        const float strength = 2.0f;
        TweenHandle h = Tweens::ShakePosition(t, c.duration, strength, c.vibrato, 90.0f, c.fadeOut);
        auto* shake = dynamic_cast<ShakeTween*>(h.get());
        ASSERT_NE(shake, nullptr);
        const int n = shake->segmentCount();
        ASSERT_EQ(n, c.segments);
        float total = 0.0f;
        for (int i = 0; i < n; ++i) {
            // With fade-out, segment i lasts in proportion to i + 1, and the divisor is the sum 1
            // + 2 + ... + n. For 1 s and 5 segments that is 1/15, 2/15 and so on up to 5/15.
            // Without it all segments are equally long.
            float want =
                c.fadeOut ? c.duration * static_cast<float>(i + 1) / (n * (n + 1) / 2.0f) : c.duration / n;
            EXPECT_NEAR(shake->segmentDuration(i), want, 1e-6f);
            total += shake->segmentDuration(i);
            // With fade-out the strength falls in equal steps: for 2 and 5 segments it is 2, 1.6,
            // 1.2 and 0.8.
            float magnitude = c.fadeOut ? strength - strength * i / n : strength;
            // The last segment leads back to the start, so its offset is zero and has no strength
            // to compare.
            if (i < n - 1) {
                EXPECT_NEAR(shake->segmentOffset(i).magnitude(), magnitude, 1e-4f);
            }
        }
        EXPECT_NEAR(total, c.duration, 1e-5f);
        EXPECT_EQ(shake->segmentOffset(n - 1), Vector3::zero());
        h.Kill();
        // A frame of zero length gives the runner a pass to drop the killed tween before the next
        // case uses the same transform.
        loop.RunFrame(0.0);
    }
}

TEST_F(TransformTweensTest, ShakeMovesInStraightSegmentsThroughItsOffsetsAndEndsAtTheStart) {
    t->SetPosition({1, 2, 3});
    bool done = false;
    TweenHandle h = Tweens::ShakePosition(t, 0.5f, 1.0f, 10, 90.0f, true).OnComplete([&] { done = true; });
    auto* shake = dynamic_cast<ShakeTween*>(h.get());
    ASSERT_NE(shake, nullptr);
    ASSERT_EQ(shake->segmentCount(), 5);
    const Vector3 start{1, 2, 3};
    for (int i = 0; i < 5; ++i) {
        float d = shake->segmentDuration(i);
        // A segment begins where the previous one ended, and the first begins at the start
        // position.
        Vector3 from = i == 0 ? Vector3::zero() : shake->segmentOffset(i - 1);
        runner.Step(d * 0.5f, d * 0.5f);
        // Half of the segment's time must give the midpoint of its two ends, which holds only for
        // a straight move at even speed.
        EXPECT_LT(Vector3::Distance(t->position(), start + (from + shake->segmentOffset(i)) * 0.5f), 1e-4f);
        runner.Step(d * 0.5f, d * 0.5f);
        if (i < 4) {
            EXPECT_LT(Vector3::Distance(t->position(), start + shake->segmentOffset(i)), 1e-4f);
        }
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(t->position(), start);
}

TEST_F(TransformTweensTest, ShakeDirectionsTurnBackEachSegment) {
    // Without randomness every offset points exactly away from the one before, in the x-y plane.
    TweenHandle h = Tweens::ShakeLocalPosition(t, 1.0f, 1.0f, 8, 0.0f, false);
    auto* shake = dynamic_cast<ShakeTween*>(h.get());
    ASSERT_NE(shake, nullptr);
    // Stops before the last segment, because its zero offset is not a reversal of the one before.
    for (int i = 0; i + 2 < shake->segmentCount(); ++i) {
        EXPECT_EQ(shake->segmentOffset(i + 1), shake->segmentOffset(i) * -1.0f);
        EXPECT_NEAR(shake->segmentOffset(i).z, 0.0f, 1e-6f);
    }
}

TEST_F(TransformTweensTest, TextShowsThePrefixThenDigitsAndEndsOnTheTarget) {
    std::string shown;
    runner
        .TweenText(
            go, [&](const std::string& s) { shown = s; }, "SCORE", 1.0f)
        .SetEase(Ease::Linear);
    // A half rounds up: 5 * 0.5 = 2.5 shows three characters.
    const char* prefixes[] = {"S", "SCO", "SCOR"};  // round(5 * 0.25), round(5 * 0.5), round(5 * 0.75)
    for (const char* prefix : prefixes) {
        loop.RunFrame(kDt);
        std::string p = prefix;
        // The text has its full length from the first frame, with digits in the places not yet
        // revealed.
        ASSERT_EQ(shown.size(), 5u);
        EXPECT_EQ(shown.substr(0, p.size()), p);
        EXPECT_TRUE(AllDigits(shown.substr(p.size()))) << shown;
    }
    loop.RunFrame(kDt);
    EXPECT_EQ(shown, "SCORE");
}

TEST_F(TransformTweensTest, TextCountsCharactersNotBytes) {
    std::string shown;
    auto h = runner.TweenText(
        go, [&](const std::string& s) { shown = s; }, "分数99", 1.0f);
    // Two Chinese characters and two digits make 4, although the string is 8 bytes long.
    EXPECT_EQ(dynamic_cast<TextTween*>(h.get())->length(), 4);
    h.SetEase(Ease::Linear);
    Frames(2);
    // Half of 4 characters is 2, and each of these takes three bytes, so the prefix is 6 bytes and
    // two digits follow.
    EXPECT_EQ(shown.substr(0, 6), "分数");
    EXPECT_EQ(shown.size(), 8u);
    EXPECT_TRUE(AllDigits(shown.substr(6)));
    Frames(2);
    EXPECT_EQ(shown, "分数99");
}
