/*
 * Plays clips on Animation components in a small scene and checks the resulting poses, events and
 * log lines. The fixture builds an inactive object, the test adds clips, events and listeners, and
 * switching the object on starts the part under test. Frames then moves the scene on through the
 * frame loop in fixed steps, so each expected value can be worked out from the number of frames.
 * Curves are also evaluated on their own, and the last tests take clips through JSON and through
 * Reflect.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/anim/AnimatedPropertyRegistry.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Log.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// A quarter second is exact in binary floating point, so frame times add up without rounding: four
// frames are exactly one pass of a 1 s clip.
constexpr double kDt = 0.25;

// Records the animation events it gets, with the clip time at which they came.
class Listener : public Behaviour, public AnimationEventReceiver {
    ENGINE_COMPONENT(Listener)
public:
    std::vector<std::string> got;
    Animation* anim = nullptr;
    // The Hit and Halt handlers use anim, so a Listener that is to receive them needs an Animation
    // on its own object.
    void Awake() override {
        anim = gameObject()->GetComponent<Animation>();
        OnAnimationEvent("Hit", [this] { got.push_back("Hit@" + std::to_string(anim->time())); });
        OnAnimationEvent("Start", [this] { got.push_back("Start"); });
        OnAnimationEvent("Halt", [this] {
            got.push_back("Halt");
            anim->Stop();
        });
    }
};

// A float property of another module's component, registered by name.
class Glow : public Behaviour {
    ENGINE_COMPONENT(Glow)
public:
    float alpha = 1.0f;
};

// Builds a clip without events; tests add those with AddEvent once the clip belongs to an
// Animation.
AnimationClip Clip(const std::string& name, float length, WrapMode wrap,
                   std::vector<AnimationBinding> curves = {}) {
    AnimationClip c;
    c.name = name;
    c.length = length;
    c.wrapMode = wrap;
    c.curves = std::move(curves);
    return c;
}

AnimationBinding Curve(std::string path, std::string property, std::vector<Keyframe> keys) {
    return {std::move(path), "", std::move(property), AnimationCurve(std::move(keys))};
}

class AnimationTest : public ::testing::Test {
protected:
    // The log is shared by the whole process. It is cleared so that tests counting warnings or
    // errors see only their own lines.
    void SetUp() override {
        Log::SetEcho(false);
        Log::SetFilePath({});
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }

    // An inactive object with an Animation: set it up, then switch it on.
    Animation* MakeAnimated(bool autoPlay = false) {
        // The object stays inactive so that clips, events and the default clip are all in place
        // before activation, which is the moment automatic play looks at them.
        go = scene.CreateGameObject("Plane");
        go->SetActive(false);
        auto* a = go->AddComponent<Animation>();
        a->playAutomatically = autoPlay;
        return a;
    }
    void Frames(int n, double dt = kDt) {
        for (int i = 0; i < n; ++i) loop.RunFrame(dt);
    }

    Scene scene;
    // The loop is built from the scene, so it must be declared after it; members are destroyed in
    // reverse order, so the loop also goes first.
    FrameLoop loop{scene};
    GameObject* go = nullptr;
};

}  // namespace

TEST(AnimationCurveTest, LinearBetweenKeysHoldsOutsideAndSmoothPassesThroughKeys) {
    // In time order the values are 0, 10, 0 at times 0, 1, 2. At 0.25 that gives a quarter of 10,
    // and at 1.5 half of the way back down.
    AnimationCurve linear({{1, 10}, {0, 0}, {2, 0}});  // unsorted on purpose
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.25f), 2.5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.5f), 5);
    EXPECT_FLOAT_EQ(linear.Evaluate(3), 0);

    AnimationCurve smooth({{0, 0}, {1, 1}}, true);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // With flat ends the curve is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625, below the
    // 0.25 of a straight line.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);  // flat ends: eases in
    AnimationCurve bump({{0, 0}, {1, 1}, {2, 0}}, true);
    EXPECT_FLOAT_EQ(bump.Evaluate(1), 1);
    // Just before the middle key the value must already be close to 1, so there is no jump where
    // two segments meet.
    EXPECT_NEAR(bump.Evaluate(0.999f), 1.0f, 1e-3f);
}

TEST_F(AnimationTest, PlayStopIsPlayingAndOnceClipsEndOnTheirLastPose) {
    Animation* a = MakeAnimated();
    a->AddClip(Clip("rise", 1.0f, WrapMode::Once, {Curve("", "localPosition.y", {{0, 0}, {1, 4}})}));
    a->AddClip(Clip("spin", 1.0f, WrapMode::Loop, {Curve("", "localEulerAngles.y", {{0, 0}, {1, 360}})}));
    go->SetActive(true);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(a->Play("nothing"));

    ASSERT_TRUE(a->Play("rise"));
    EXPECT_TRUE(a->IsPlaying("rise"));
    EXPECT_FALSE(a->IsPlaying("spin"));
    // Two frames are 0.5 s, halfway from 0 to 4.
    Frames(2);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 2.0f);
    // A restart here would put y at 1 after the next frame instead of 3.
    a->Play("rise");  // already playing: goes on
    Frames(1);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 3.0f);
    // These frames run to 1.5 s, past the clip's end, so the pose must hold the last key and not
    // extrapolate to 6.
    Frames(3);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 4.0f);
    EXPECT_FALSE(a->isPlaying());

    a->Play("spin");
    a->Stop("rise");  // not the playing one
    EXPECT_TRUE(a->IsPlaying("spin"));
    Frames(5);  // 1.25 s: a quarter turn into the second pass
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->time(), 0.25f);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    // Stopping keeps the pose where it was; neither the stop nor a later frame puts it back.
    Frames(1);
    EXPECT_NEAR(go->transform()->localEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(AnimationTest, PlaysTheDefaultClipWhenSwitchedOnAndStopsWhenSwitchedOff) {
    Animation* a = MakeAnimated(true);
    a->AddClip(Clip("idle", 1.0f, WrapMode::Loop, {Curve("", "localScale.x", {{0, 1}, {1, 3}})}));
    a->AddClip(Clip("hover", 1.0f, WrapMode::Loop, {Curve("", "localScale.z", {{0, 1}, {1, 3}})}));
    // The second clip is named as the default, so the test would notice if the first one added
    // were played instead.
    a->clip = "hover";
    go->SetActive(true);
    EXPECT_TRUE(a->IsPlaying("hover"));
    Frames(2);
    EXPECT_FLOAT_EQ(go->transform()->localScale().z, 2.0f);
    go->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
    go->SetActive(true);
    // Switching on again starts from the beginning: one frame later the scale is 1 + 2 × 0.25 =
    // 1.5, where a resumed clip would give 2.5.
    EXPECT_FLOAT_EQ(a->time(), 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(go->transform()->localScale().z, 1.5f);

    scene.time().SetTimeScale(0.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(go->transform()->localScale().z, 1.5f);
}

TEST_F(AnimationTest, CurvesBindByChildPathAndRegisteredProperties) {
    // The registry is global and maps the name to a getter and a setter, which is how a curve can
    // drive a component the animation module knows nothing about.
    AnimatedPropertyRegistry::global().Register<Glow>(
        "alpha", [](Glow& g) { return g.alpha; }, [](Glow& g, float v) { g.alpha = v; });
    Animation* a = MakeAnimated();
    GameObject* turret = scene.CreateGameObject("Turret", go->transform());
    GameObject* barrel = scene.CreateGameObject("Barrel", turret->transform());
    auto* glow = barrel->AddComponent<Glow>();
    // The first two curves bind. The other two name a missing child and an unknown property; each
    // is reported, and neither keeps the good ones from playing.
    a->AddClip(Clip("fire", 1.0f, WrapMode::Once,
                    {Curve("Turret/Barrel", "localPosition.z", {{0, 0}, {1, -2}}),
                     Curve("Turret/Barrel", "alpha", {{0, 1}, {1, 0}}), Curve("Missing", "alpha", {{0, 0}}),
                     Curve("Turret", "noSuchProperty", {{0, 0}})}));
    go->SetActive(true);
    a->Play("fire");
    Frames(2);
    EXPECT_FLOAT_EQ(barrel->transform()->localPosition().z, -1.0f);
    EXPECT_FLOAT_EQ(glow->alpha, 0.5f);
    // Two warnings after two frames: one for each unbound curve, not one per frame.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "has the property"), 2u);
}

TEST_F(AnimationTest, EventsFireOncePerPassAtTheirTime) {
    Animation* a = MakeAnimated();
    auto* l = go->AddComponent<Listener>();
    a->AddClip(Clip("loop", 1.0f, WrapMode::Loop));
    ASSERT_TRUE(a->AddEvent("loop", 0.5f, "Hit"));
    // Added after Hit but earlier in time, so the expected order shows that events fire by time
    // and not by order of adding.
    ASSERT_TRUE(a->AddEvent("loop", 0.0f, "Start"));
    EXPECT_FALSE(a->AddEvent("none", 0.5f, "Hit"));
    go->SetActive(true);
    a->Play("loop");
    Frames(11);  // 2.75 s: passes 0, 1, 2
    EXPECT_EQ(l->got, (std::vector<std::string>{"Start", "Hit@0.500000", "Start", "Hit@0.500000", "Start",
                                                "Hit@0.500000"}));

    // One long step crosses several passes: each one fires.
    l->got.clear();
    loop.RunFrame(0.3333);  // the longest frame step, 2.75 → 3.0833
    EXPECT_EQ(l->got, (std::vector<std::string>{"Start"}));
    l->got.clear();
    // Stepping directly goes from 3.0833 to 5.0833 and crosses Hit at 3.5, Start at 4, Hit at 4.5
    // and Start at 5.
    a->Step(2.0f);
    EXPECT_EQ(l->got.size(), 4u);
}

// More receivers on one object than the event keeps on the stack: each still gets the event once.
TEST_F(AnimationTest, AnEventReachesEveryReceiverOfTheObject) {
    Animation* a = MakeAnimated();
    std::vector<Listener*> listeners(11);
    for (Listener*& l : listeners) l = go->AddComponent<Listener>();
    a->AddClip(Clip("once", 1.0f, WrapMode::Once));
    ASSERT_TRUE(a->AddEvent("once", 0.0f, "Start"));
    go->SetActive(true);
    a->Play("once");
    Frames(1);
    for (size_t i = 0; i < listeners.size(); ++i)
        EXPECT_EQ(listeners[i]->got, std::vector<std::string>{"Start"}) << "receiver " << i;
}

TEST_F(AnimationTest, OnceClipFiresItsEndEventAndAHandlerMayStopTheClip) {
    Animation* a = MakeAnimated();
    auto* l = go->AddComponent<Listener>();
    GameObject* child = scene.CreateGameObject("Child", go->transform());
    auto* childListener = child->AddComponent<Listener>();
    a->AddClip(Clip("shot", 1.0f, WrapMode::Once));
    // An event exactly at the clip's length still belongs to the clip and must fire before
    // playback ends.
    a->AddEvent("shot", 1.0f, "Hit");
    a->AddEvent("shot", 2.0f, "Hit");  // past the end: never
    a->AddClip(Clip("halt", 1.0f, WrapMode::Loop));
    a->AddEvent("halt", 0.25f, "Halt");
    a->AddEvent("halt", 0.25f, "Hit");  // same moment, after the stop: not fired
    go->SetActive(true);
    a->Play("shot");
    Frames(6);
    EXPECT_EQ(l->got, (std::vector<std::string>{"Hit@1.000000"}));
    EXPECT_TRUE(childListener->got.empty());  // only the animated object's behaviours

    l->got.clear();
    a->Play("halt");
    // Six frames would pass 0.25 s twice in a loop, at 0.25 and 1.25. A single Halt shows that the
    // stop made inside the handler took effect.
    Frames(6);
    EXPECT_EQ(l->got, (std::vector<std::string>{"Halt"}));
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, ClipsLoadFromJsonAndReportBadDataWithItsPath) {
    Animation* a = MakeAnimated();
    std::string error;
    // Keys are a flat list of time and value pairs, here (0, 0), (0.5, 1) and (1, 0). No length is
    // given.
    nlohmann::json clips = nlohmann::json::parse(R"([
        {"name": "bob", "loop": true,
         "curves": [{"path": "", "property": "localPosition.y", "keys": [0, 0, 0.5, 1, 1, 0], "smooth": true}],
         "events": [{"time": 0.5, "function": "Hit"}]}])");
    ASSERT_TRUE(a->LoadClipsJson(clips, error)) << error;
    ASSERT_EQ(a->clipCount(), 1);
    const AnimationClip& bob = *a->GetClip("bob");
    EXPECT_FLOAT_EQ(bob.length, 1.0f);  // from the last key
    EXPECT_EQ(bob.wrapMode, WrapMode::Loop);
    ASSERT_EQ(bob.events().size(), 1u);
    EXPECT_TRUE(bob.curves[0].curve.smooth());

    struct Bad {
        const char* json;
        const char* error;
    };
    // Each message is the path of the bad element followed by the reason. In the third case the
    // clip at index 0 is good and the one at index 1 is not, which checks that a partly valid list
    // is refused as a whole.
    const Bad bad[] = {
        {R"({"name": "x"})", ": expected an array of clips"},
        {R"([{"length": 1}])", "/0/name: missing"},
        {R"([{"name": "x"}, {"name": "y", "curves": [{"property": "alpha", "keys": [0, 1, 2]}]}])",
         "/1/curves/0/keys: expected time, value pairs"},
        {R"([{"name": "x", "loop": 1}])", "/0/loop: expected true or false"},
        {R"([{"name": "x", "events": [{"time": 1}]}])", "/0/events/0/function: missing"},
    };
    for (const Bad& b : bad) {
        std::string why;
        EXPECT_FALSE(a->LoadClipsJson(nlohmann::json::parse(b.json), why));
        EXPECT_EQ(why, b.error);
    }
    EXPECT_EQ(a->clipCount(), 1);  // bad data changes nothing
}

namespace {
// Copies string fields in and out, like the loaders and the object copier do through Reflect.
class StringFields : public FieldVisitor {
public:
    std::map<std::string, std::string> values;
    bool write = true;  // true: read the component into `values`
    // When writing back, a name that was never read leaves the component's field as it is.
    void Field(const char* name, std::string& v) override {
        if (write)
            values[name] = v;
        else if (values.count(name))
            v = values[name];
    }
    // Fields of other types are ignored, so the copy below rests on string fields alone.
    void Field(const char*, bool&) override {}
    void Field(const char*, int&) override {}
    void Field(const char*, float&) override {}
    void Field(const char*, Vector2&) override {}
    void Field(const char*, Vector3&) override {}
    void Field(const char*, Quaternion&) override {}
    void Field(const char*, Color&) override {}
    void Field(const char*, std::vector<int>&) override {}
    void Field(const char*, std::vector<float>&) override {}
    void Field(const char*, std::vector<std::string>&) override {}
    void Field(const char*, std::vector<Vector3>&) override {}
    void Ref(const char*, RefSlot) override {}
    void RefList(const char*, RefSlot, std::vector<GameObject*>&,
                 void (*)(void*, const std::vector<GameObject*>&, bool&)) override {}
};
}  // namespace

TEST_F(AnimationTest, ClipsSurviveACopyThroughReflect) {
    Animation* a = MakeAnimated();
    a->AddClip(
        Clip("spin", 1.4f, WrapMode::Loop, {Curve("Icon", "localEulerAngles.y", {{0, 0}, {1.4f, 180}})}));
    a->AddEvent("spin", 0.7f, "Half");
    a->clip = "spin";
    StringFields fields;
    a->Reflect(fields);

    GameObject* other = scene.CreateGameObject("Copy");
    auto* b = other->AddComponent<Animation>();
    // From here the same visitor writes the collected strings into the component it visits.
    fields.write = false;
    b->Reflect(fields);
    EXPECT_EQ(b->clip, "spin");
    ASSERT_EQ(b->clipCount(), 1);
    // Comparing the whole JSON covers the curve, the length, the wrap mode and the event added
    // after the clip.
    EXPECT_EQ(b->ClipsJson(), a->ClipsJson());

    // Broken text must be logged as an error and leave the clips loaded before it in place.
    fields.values["clips_json"] = "[{";
    b->Reflect(fields);
    EXPECT_EQ(Log::Count(LogLevel::Error, "clips_json: not valid JSON"), 1u);
    EXPECT_EQ(b->clipCount(), 1);
}
