// The random-input monkey: the buttons it counts as reachable, its events, and its watchdog.
#include "engine/app/MonkeyPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/InputSink.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTestScene.h"

using namespace engine;

namespace {

// Keeps every event as text and passes pointer events on to the scene.
class TapeSink : public InputSink {
public:
    // Without a scene the events are only taped and nothing is pressed. The watchdog tests use it
    // that way, so their button can be reachable yet is never clicked.
    explicit TapeSink(Scene* scene = nullptr) : scene_(scene) {}
    std::vector<std::string> tape;
    std::vector<Vector2> downs;

    void PointerDown(Vector2 p) override {
        Note("down", p);
        downs.push_back(p);
        if (scene_) scene_->Service<Input>().PushDown(p);
    }
    void PointerMove(Vector2 p) override {
        Note("move", p);
        if (scene_) scene_->Service<Input>().PushMove(p);
    }
    void PointerUp(Vector2 p) override {
        Note("up", p);
        if (scene_) scene_->Service<Input>().PushUp(p);
    }
    // Reports success without looking the path up; the tape line is the only effect.
    bool Click(const std::string& path) override {
        tape.push_back("click " + path);
        return true;
    }
    void Key(KeyCode) override { tape.push_back("key"); }
    void Ads(const std::string& s) override { tape.push_back("ads " + s); }

private:
    // The leading word and the two numbers are read back by the seed test, so keep this layout.
    // Three decimals means that positions closer than that compare as equal.
    void Note(const char* what, Vector2 p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s %.3f %.3f", what, p.x, p.y);
        tape.emplace_back(buf);
    }
    Scene* scene_;
};

// A 200 x 100 button at the middle of a 1080 x 2340 screen.
struct ButtonScene {
    // Members are initialised in the order they are declared: the image needs `ui`, and the button
    // needs the image.
    uitest::UiScene ui;
    Image* image = ui.ImageAt("btn", {0, 0}, {200, 100});
    Button* button = image->gameObject()->AddComponent<Button>();
    int clicks = 0;
    ButtonScene() {
        // The handler holds `this`, so a ButtonScene has to stay where it was built; the tests
        // make each one as a local and never copy it.
        button->onClick.Add(this, [this] { ++clicks; });
        ui.Frame();
    }
};

// Plays frames until the monkey is done or `seconds` of run time have passed.
void Play(uitest::UiScene& ui, MonkeyPlayer& monkey, InputSink& sink, double seconds) {
    // Time is counted in frames of 1/60 s, so 2.0 seconds is at most 120 frames. A later call with
    // the same monkey carries on from where the last one stopped.
    for (int i = 0; i < static_cast<int>(seconds * 60.0) && !monkey.finished() && !monkey.failed(); ++i) {
        // The monkey gets a turn on each side of the frame: its events go out before the frame
        // that handles them, and it then looks at the scene that frame left behind.
        monkey.BeforeFrame(ui.scene, sink);
        ui.Frame();
        monkey.AfterFrame(ui.scene);
    }
}

}  // namespace

TEST(MonkeyPlayerTest, OnlyButtonsAPlayerCouldTapCountAsReachable) {
    struct Case {
        const char* name;
        std::function<void(ButtonScene&)> change;
        bool reachable;
    };
    const Case cases[] = {
        {"shown and interactable", [](ButtonScene&) {}, true},
        {"not interactable", [](ButtonScene& s) { s.button->SetInteractable(false); }, false},
        {"switched off", [](ButtonScene& s) { s.button->gameObject()->SetActive(false); }, false},
        {"behaviour disabled", [](ButtonScene& s) { s.button->SetEnabled(false); }, false},
        {"covered by an image drawn over it",
         [](ButtonScene& s) {
             // The cover shares the button's centre and is larger both ways, 400 x 400 against 200
             // x 100, so no part of the button is left to tap.
             s.ui.ImageAt("cover", {0, 0}, {400, 400});
         },
         false},
        {"its centre off the screen",
         [](ButtonScene& s) {
             // From the middle of a 1080-wide screen the edge is 540 away, so a shift of 2000 puts
             // the centre well outside.
             s.image->rectTransform()->SetAnchoredPosition({2000, 0});
         },
         false},
        {"its canvas disabled", [](ButtonScene& s) { s.ui.canvas->SetEnabled(false); }, false},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case, so that one change cannot leak into the next.
        ButtonScene s;
        c.change(s);
        // One more frame after the change, so the search sees the scene as a played frame leaves
        // it.
        s.ui.Frame();
        std::vector<Selectable*> found = MonkeyPlayer::ReachableButtons(s.ui.scene);
        EXPECT_EQ(found.size(), c.reachable ? 1u : 0u) << c.name;
    }
}

TEST(MonkeyPlayerTest, ASeedGivesTheSameEventsEveryTimeAndExactlyAsMany) {
    // Each call builds its own scene, sink and monkey, so two runs with one seed have only the
    // seed and the event count in common.
    auto tape = [](uint64_t seed, int64_t events, int* clicks) {
        ButtonScene s;
        TapeSink sink(&s.ui.scene);
        MonkeyPlayer monkey(seed, events, {});
        // The hour is just a ceiling of 216000 frames; the run should end earlier because its
        // events are spent, which the next check confirms.
        Play(s.ui, monkey, sink, 3600.0);
        EXPECT_TRUE(monkey.finished());
        EXPECT_EQ(monkey.eventsSent(), events);
        EXPECT_EQ(static_cast<int64_t>(sink.tape.size()), events);
        for (const std::string& e : sink.tape) {
            float x = -1, y = -1;
            // Events without a position, such as "key", do not yield two numbers and are skipped
            // here.
            if (std::sscanf(e.c_str(), "%*s %f %f", &x, &y) == 2) {
                EXPECT_TRUE(x >= 0 && x <= 1080 && y >= 0 && y <= 2340) << e;
            }
        }
        if (clicks) *clicks = s.clicks;
        return sink.tape;
    };
    int clicks = 0;
    std::vector<std::string> a = tape(5, 2000, &clicks);
    EXPECT_EQ(a, tape(5, 2000, nullptr));
    EXPECT_NE(a, tape(6, 2000, nullptr));
    EXPECT_GT(clicks, 10) << "it finds the button and taps it";
    // Every kind of event turns up, the stray ones with nothing pressed among them.
    for (const char* kind : {"down", "move", "up", "key"}) {
        bool seen = false;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        for (const std::string& e : a) seen = seen || e.rfind(kind, 0) == 0;
        EXPECT_TRUE(seen) << kind;
    }
    // An odd count still ends with the pointer lifted.
    for (int64_t n : {1, 2, 3, 7}) {
        std::vector<std::string> t = tape(9, n, nullptr);
        ASSERT_FALSE(t.empty());
        // With n = 1 the lone event has no room for an up after it, so it may not be a down.
        EXPECT_EQ(t.back().rfind("down", 0), std::string::npos) << n;
    }
}

TEST(MonkeyPlayerTest, TheWatchdogFailsAScreenWithNoWayOutForThirtySeconds) {
    struct Case {
        const char* name;
        bool button;
        bool gameRunning;
        bool fails;
    };
    const Case cases[] = {
        {"no button and no game", false, false, true},
        {"a button to tap", true, false, false},
        {"a game being played", false, true, false},
    };
    for (const Case& c : cases) {
        ButtonScene s;
        // The button stays in the scene but cannot be tapped, which is why the fault text checked
        // below can name it with its reason.
        if (!c.button) s.button->SetInteractable(false);
        TapeSink sink;
        // The event count has to outlast the 31 s played here, because Play also stops once the
        // monkey is finished.
        MonkeyPlayer monkey(3, 1000000, [&] { return c.gameRunning; });
        // The two calls stop one second to either side of the limit: 29 s with no failure allowed,
        // then 31 s in all.
        Play(s.ui, monkey, sink, MonkeyPlayer::kNoWayOutSeconds - 1.0);
        EXPECT_FALSE(monkey.failed()) << c.name << ": not before its time";
        Play(s.ui, monkey, sink, 2.0);
        EXPECT_EQ(monkey.failed(), c.fails) << c.name;
        if (c.fails) {
            EXPECT_NE(monkey.fault().find("no way out"), std::string::npos) << monkey.fault();
            EXPECT_NE(monkey.fault().find("btn (not interactable)"), std::string::npos) << monkey.fault();
        }
    }
}

// A game paused with nothing to press to resume it is a screen with no way out too; the watchdog
// counts run time, which goes on while game time stands still.
TEST(MonkeyPlayerTest, TheWatchdogCatchesAGamePausedForGood) {
    ButtonScene s;
    s.button->SetInteractable(false);
    s.ui.scene.time().SetTimeScale(0.0f);
    TapeSink sink;
    // The callback says a game is running, which alone was enough to hold off the watchdog in the
    // cases above; here it must fail all the same because game time stands still.
    MonkeyPlayer monkey(3, 1000000, [] { return true; });
    Play(s.ui, monkey, sink, MonkeyPlayer::kNoWayOutSeconds + 1.0);
    EXPECT_TRUE(monkey.failed());
}
