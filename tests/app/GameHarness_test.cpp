/*
 * Checks the harness that drives the game in tests: stepping a scene, clicking by path or raw
 * pointer, reading fields by name and taking the JSON dump. The first and last tests use the
 * default scene, while the click test writes a small one to a scratch folder and points the
 * harness at it. Pointer input and new objects get a frame to run before their effect is checked.
 * The dump test also writes to the global state registry, settings and log, which are not owned by
 * the harness.
 */
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "engine/app/StateRegistry.h"
#include "engine/core/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

using namespace engine;
using ironlane::GameHarness;

TEST(GameHarnessTest, LoadsTheRealSceneAndSteps) {
    GameHarness h;
    ASSERT_NE(h.Find("Canvas"), nullptr);
    h.Step(3);
    EXPECT_EQ(h.frame(), 3);
    h.StepSeconds(0.5);
    // Three frames of 1/60 s make 0.05 s, so with the half second the clock stands near 0.55 s.
    EXPECT_NEAR(h.scene().time().time(), 0.5 + 3.0 / 60.0, 1e-3);
    EXPECT_EQ(h.Dump()["frame"], h.frame());
}

TEST(GameHarnessTest, ClicksByPathReachTheButton) {
    apptest::ScratchDir dir;
    apptest::WriteFile(dir / "scenes/main.json", apptest::kButtonScene);
    GameHarness::Config c;
    c.assetsDir = dir.path().string();
    c.screenWidth = 540;  // half the reference: the button is at (270, 500) on screen
    c.screenHeight = 1170;
    GameHarness h(c);
    auto* button = dynamic_cast<Button*>(h.FindComponent("Canvas/UI/btn_go", "Button"));
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->onClick.Add(&clicks, [&clicks] { ++clicks; });

    EXPECT_TRUE(h.ClickAndStep("Canvas/UI/btn_go"));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(h.Click("Canvas/UI/nothing"));
    // Raw pointer input at the button's centre on screen, and a press that misses it.
    h.PointerDown(270, 500);
    h.Step();
    h.PointerUp(270, 500);
    h.Step();
    EXPECT_EQ(clicks, 2);
    // At half scale the button covers x 220 to 320 and y 475 to 525, so this press lands well
    // outside it.
    h.PointerDown(10, 10);
    h.Step();
    h.PointerUp(10, 10);
    h.Step();
    EXPECT_EQ(clicks, 2);
    // Fields read by name, through Reflect.
    EXPECT_EQ(h.Field("Canvas/UI/btn_go", "RectTransform", "sizeDelta"), Json::parse("[200.0, 100.0]"));
    EXPECT_EQ(h.Field("Canvas/UI/btn_go", "Button", "enabled"), true);
    // An unknown field reads as null, and so does a component the object lacks: UI has none in
    // this scene.
    EXPECT_TRUE(h.Field("Canvas/UI/btn_go", "Button", "nope").is_null());
    EXPECT_TRUE(h.Fields("Canvas/UI", "Button").is_null());
}

TEST(GameHarnessTest, TheDumpHoldsObjectsStateSettingsAndLog) {
    GameHarness h;
    // Static, so the callback needs no capture and the global registry cannot be left holding a
    // dead local.
    static int score = 0;
    score = 1250;
    StateRegistry::global().Register("ScoreKeeper", [](FieldVisitor& v) { v.Field("score", score); });
    SettingsStore::global().SetInt("music", 1);
    Log::Warning("tank low on shells");
    GameObject* go = h.scene().CreateGameObject("Labels", h.Find("Canvas")->transform());
    go->AddComponent<Text>()->SetText("one");
    go->AddComponent<Text>()->SetText("two");
    h.Step();

    Json d = h.Dump();
    StateRegistry::global().Unregister("ScoreKeeper");
    std::vector<std::string> keys;
    for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
    // Order counts in this comparison, so the dump must keep its keys as inserted, not sorted.
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "time", "gameTime", "timeScale", "seed", "objects",
                                              "state", "settings", "mixers", "log"}));
    EXPECT_EQ(d["seed"], 1);
    EXPECT_EQ(d["state"]["ScoreKeeper"]["score"], 1250);
    EXPECT_EQ(d["settings"]["music"], 1);
    bool logged = false;
    for (const Json& line : d["log"])
        logged |= line.get<std::string>().find("tank low on shells") != std::string::npos;
    EXPECT_TRUE(logged);
    const Json* labels = nullptr;
    for (const Json& o : d["objects"])
        if (o["path"] == "Canvas/Labels") labels = &o;
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ((*labels)["components"]["Text"]["text"], "one");
    EXPECT_EQ((*labels)["components"]["Text#2"]["text"], "two");
    EXPECT_EQ((*labels)["active"], true);
    EXPECT_EQ((*labels)["rotation"].size(), 3u);
}
