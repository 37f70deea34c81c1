// Monkey and soak runs through the app: `--monkey`, its relaunch when the game quits, its exit
// code when the screen leaves no way out, and the `--stats` lines of a long run.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "engine/app/AppMain.h"
#include "engine/app/Application.h"
#include "engine/assets/JsonFormat.h"
#include "engine/core/Log.h"

using apptest::RunIronlane;
using apptest::ScratchDir;

namespace {

// A canvas with nothing on it to press.
const char* kBareScene = R"({"objects": [{"name": "Canvas", "components": [{"kind": "Canvas"}]}]})";

// Reads one JSON value per line. A newline at the end of the text adds no empty entry, but a blank
// line in between would go to the parser.
std::vector<engine::Json> Lines(const std::string& text) {
    std::vector<engine::Json> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(engine::Json::parse(line));
    return out;
}

}  // namespace

TEST(MonkeyRunTest, TheSameSeedPlaysTheSameRunAndEndsWhenItsEventsAreSpent) {
    ScratchDir dir;
    apptest::WriteFile(dir / "assets/scenes/main.json", apptest::kButtonScene);
    // Each run dumps to a file of its own name, so the runs can share a folder and be compared
    // afterwards as whole texts.
    auto run = [&](const std::string& seed, const std::string& dump) {
        auto r = RunIronlane({"--headless", "--monkey", "400", "--seed", seed, "--assets",
                              (dir / "assets").string(), "--dump", (dir / dump).string()},
                             dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // One launch, because nothing in this scene asks the app to quit.
        EXPECT_NE(r.out.find("monkey: 400 events, 0 games, 1 launches, seed " + seed), std::string::npos)
            << r.out;
        return apptest::ReadFile(dir / dump);
    };
    std::string a = run("8", "a.json");
    EXPECT_EQ(a, run("8", "b.json"));
    // Guards the equality above: if the dump did not depend on the events played, two equal dumps
    // would prove nothing.
    EXPECT_NE(a, run("9", "c.json"));
}

TEST(MonkeyRunTest, AScreenWithNoWayOutFailsTheRunAndSaysWhatWasShown) {
    ScratchDir dir;
    apptest::WriteFile(dir / "assets/scenes/main.json", kBareScene);
    // The event count must be large enough for the watchdog to act first; a run that spends its
    // events ends with exit code 0.
    auto r = RunIronlane(
        {"--headless", "--monkey", "100000", "--seed", "2", "--assets", (dir / "assets").string()}, dir);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("ironlane: monkey: no way out"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("shown buttons: none"), std::string::npos) << r.err;
}

// The game asks to quit 40 s into each of its first two launches, as a tap on its end button would.
struct QuittingGame {
    // `frames` is never reset between launches, since one callback serves the whole run; the quits
    // are therefore placed on the run's total frame count.
    int frames = 0, code = -1;
    std::string out;

    void Run(ScratchDir& dir, std::vector<std::string> extra) {
        std::vector<std::string> args = {"ironlane",      "--headless",
                                         "--monkey",      "3000",
                                         "--seed",        "4",
                                         "--assets",      (dir / "assets").string(),
                                         "--dump",        (dir / "dump.jsonl").string(),
                                         "--stats",       (dir / "stats.jsonl").string(),
                                         "--stats-every", "5"};
        // Extra arguments go in before the pointers are taken below.
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        argv.reserve(args.size());
        // argv points into the strings of `args`, so `args` must not be changed from here on and
        // must live until RunApp returns.
        for (std::string& a : args) argv.push_back(a.data());
        engine::AppSetup setup;
        setup.game.gameRunning = [this] {  // asked once a frame
            // At 60 frames a second 2400 frames are 40 s. The quits fall on frames 2400 and 4800;
            // at 7200 the second condition fails, which leaves the third launch to spend the
            // remaining events.
            if (++frames % 2400 == 0 && frames <= 4800) engine::Application::Quit();
            // No game is ever reported as running, so it is the scene's button that keeps the
            // watchdog quiet.
            return false;
        };
        // RunApp runs inside the test's own process, so its output has to be captured here rather
        // than read from a child.
        testing::internal::CaptureStdout();
        code = engine::RunApp(static_cast<int>(argv.size()), argv.data(), setup);
        out = testing::internal::GetCapturedStdout();
    }
};

TEST(MonkeyRunTest, TheMonkeyStartsTheGameAgainWhenItQuits) {
    ScratchDir dir;
    apptest::WriteFile(dir / "assets/scenes/main.json", apptest::kButtonScene);
    QuittingGame game;
    game.Run(dir, {});
    EXPECT_EQ(game.code, 0);
    // Two quits make three launches, and the 3000 events are counted over all of them.
    EXPECT_NE(game.out.find("monkey: 3000 events, 0 games, 3 launches, seed 4"), std::string::npos)
        << game.out;

    // Each launch adds its final snapshot to the dump, with its own seed.
    std::vector<engine::Json> snapshots = Lines(apptest::ReadFile(dir / "dump.jsonl"));
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_EQ(snapshots[0]["seed"], 4);
    // Every relaunch moves the seed on by one, so the second launch does not repeat the first
    // one's events.
    EXPECT_EQ(snapshots[1]["seed"], 5);
    // The frame number in a snapshot belongs to its launch, as the 1200 in the next test also
    // shows.
    EXPECT_EQ(snapshots[0]["frame"], 2400);

    // The stats go on across launches: one clock, the launch counted.
    std::vector<engine::Json> lines = Lines(apptest::ReadFile(dir / "stats.jsonl"));
    // The first two launches last 80 s, which is 16 lines at 5 s each; a seventeenth can only come
    // from the third launch.
    ASSERT_GE(lines.size(), 17u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i]["time"].get<double>(), 5.0 * static_cast<double>(i + 1), 1e-6) << i;
        EXPECT_NEAR(lines[i]["gameTime"].get<double>(), 5.0 * static_cast<double>(i + 1), 1e-3) << i;
    }
    EXPECT_EQ(lines.front()["launch"], 1);
    EXPECT_EQ(lines.back()["launch"], 3);
}

TEST(MonkeyRunTest, ARunsLimitCountsAcrossItsLaunches) {
    ScratchDir dir;
    apptest::WriteFile(dir / "assets/scenes/main.json", apptest::kButtonScene);
    QuittingGame game;
    // The test above plays past 80 s before its events run out, so here the 60 s limit is what
    // ends the run.
    game.Run(dir, {"--seconds", "60"});
    EXPECT_EQ(game.code, 0);
    std::vector<engine::Json> snapshots = Lines(apptest::ReadFile(dir / "dump.jsonl"));
    ASSERT_EQ(snapshots.size(), 2u) << "40 s in the first launch, the 20 s left in the second";
    // 60 s less the first launch's 40 s leaves 20 s, or 1200 frames.
    EXPECT_EQ(snapshots[1]["frame"], 1200);
}

TEST(MonkeyRunTest, StatsLinesTellMemoryObjectsAndFrameTimes) {
    ScratchDir dir;
    apptest::WriteFile(dir / "assets/scenes/main.json", apptest::kButtonScene);
    auto r = RunIronlane({"--headless", "--seconds", "10", "--assets", (dir / "assets").string(), "--stats",
                          (dir / "stats.jsonl").string(), "--stats-every", "2.5"},
                         dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<engine::Json> lines = Lines(apptest::ReadFile(dir / "stats.jsonl"));
    // 10 s at one line every 2.5 s.
    ASSERT_EQ(lines.size(), 4u);
    for (const engine::Json& l : lines) {
        // Memory differs between machines, so this is only a floor that shows a real figure was
        // read.
        EXPECT_GT(l["rssKiB"].get<int64_t>(), 1000) << l;
        EXPECT_EQ(l["objects"], 3) << "the canvas, its UI and the button: " << l;
        // `frames` covers one interval, 2.5 s x 60 = 150, while `frame` in the last check runs on
        // to 4 x 150 = 600.
        EXPECT_EQ(l["frames"], 150) << l;
        EXPECT_GE(l["frameMs"]["max"].get<double>(), l["frameMs"]["mean"].get<double>()) << l;
        EXPECT_TRUE(l["state"].is_object()) << l;
    }
    EXPECT_EQ(lines.back()["frame"], 600);
}
