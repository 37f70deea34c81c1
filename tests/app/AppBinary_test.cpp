#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "engine/app/InputScript.h"

using apptest::RunIronlane;
using apptest::ScratchDir;

namespace {

bool OneLine(const std::string& s) {
    return !s.empty() && s.find('\n') == s.size() - 1;
}

// Presses, drags, clicks (one on nothing, which the log reports), ads and keys over two seconds.
const char* kScript = R"({"screen": [1080, 2340], "seed": 11}
{"frame": 2, "pointer": "down", "x": 540, "y": 400}
{"frame": 5, "pointer": "move", "x": 600, "y": 420}
{"frame": 9, "pointer": "up", "x": 600, "y": 420}
{"time": 0.25, "click": "Canvas/UI/btn_go"}
{"frame": 30, "click": "Canvas/NoSuchButton"}
{"frame": 40, "ads": "never"}
{"time": 1.0, "key": "escape"}
)";

// The title screen of the real game: start a game, then steer and tap about for a while.
const char* kGameScript = R"({"frame": 10, "click": "Canvas/UI/MainBtns/btn_startGame"}
{"frame": 60, "pointer": "down", "x": 300, "y": 500}
{"frame": 70, "pointer": "move", "x": 420, "y": 520}
{"frame": 90, "pointer": "move", "x": 200, "y": 480}
{"frame": 120, "pointer": "up", "x": 200, "y": 480}
{"time": 2.5, "pointer": "down", "x": 540, "y": 1500}
{"time": 2.6, "pointer": "up", "x": 540, "y": 1500}
)";

}  // namespace

TEST(AppBinaryTest, HelpListsTheOptionsAndExitsCleanly) {
    ScratchDir dir;
    auto r = RunIronlane({"--help"}, dir);
    EXPECT_EQ(r.exitCode, 0);
    // The game names itself; the engine's help only lists the options.
    EXPECT_EQ(r.out.rfind("Usage: ironlane [options]\nIronlane: drive the tank", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--dump-every N"), std::string::npos);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST(AppBinaryTest, BadStartsExitWithCodeTwoAndOneLine) {
    ScratchDir dir;
    apptest::WriteFile(dir / "bad.jsonl",
                       "{\"frame\": 1, \"key\": \"escape\"}\n{\"frame\": 2, \"pointer\": \"tap\"}\n");
    apptest::WriteFile(dir / "assets/scenes/main.json",
                       R"({"objects": [{"name": "A", "components": [{"kind": "Nope"}]}]})");
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--headless", "--warp"}, "--warp: unknown option"},
        {{"--headless", "--frames", "ten"}, "--frames: expected a whole number"},
        {{"--headless", "--frames", "1", "--input", (dir / "bad.jsonl").string()}, "bad.jsonl: line 2:"},
        {{"--headless", "--frames", "1", "--input", (dir / "missing.jsonl").string()},
         "missing.jsonl: cannot be read"},
        {{"--headless", "--frames", "1", "--dump", (dir / "no/such/dir/d.json").string()},
         "cannot be written"},
        {{"--headless", "--frames", "1", "--assets", (dir / "nowhere").string()}, "not an assets folder"},
        {{"--headless", "--frames", "1", "--assets", (dir / "assets").string()},
         "main.json: /objects/0/components/0/kind: unknown component kind \"Nope\""},
        {{"--frames", "1"}, "no display to open the window on"},
    };
    // The window case runs as on a machine without a display.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args.back());
        bool windowed = args.front() != "--headless";
        if (windowed) unsetenv("DISPLAY");
        auto r = RunIronlane(args, dir);
        if (windowed && !display.empty()) setenv("DISPLAY", display.c_str(), 1);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(OneLine(r.err)) << r.err;
        EXPECT_EQ(r.err.rfind("ironlane: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

TEST(AppBinaryTest, RecordedInputReplaysToTheSameDumpBytes) {
    ScratchDir dir;
    apptest::WriteFile(dir / "in.jsonl", kScript);
    apptest::WriteFile(dir / "assets/scenes/main.json", apptest::kButtonScene);
    auto run = [&](const std::string& dump, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless",
                                         "--seconds",
                                         "2",
                                         "--dump",
                                         (dir / dump).string(),
                                         "--dump-every",
                                         "20",
                                         "--assets",
                                         (dir / "assets").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = RunIronlane(args, dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return apptest::ReadFile(dir / dump);
    };
    std::string a =
        run("a.jsonl", {"--input", (dir / "in.jsonl").string(), "--record", (dir / "rec.jsonl").string()});
    std::string b = run("b.jsonl", {"--input", (dir / "in.jsonl").string()});
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // 120 frames: a line every 20 frames, the last one at the end.
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 6);
    EXPECT_NE(a.find("\"seed\":11"), std::string::npos);  // the script's seed
    EXPECT_NE(a.find("no UI element at \\\"Canvas/NoSuchButton\\\""), std::string::npos);

    // What was recorded replays to the same bytes, and reads as a script of the same events.
    std::string c = run("c.jsonl", {"--input", (dir / "rec.jsonl").string()});
    EXPECT_EQ(a, c);
    engine::InputScript rec = engine::InputScript::Load((dir / "rec.jsonl").string());
    EXPECT_EQ(rec.seed, 11u);
    ASSERT_EQ(rec.events.size(), 7u);
    EXPECT_EQ(rec.events[3].frame, 16);  // 0.25 s: frame 16 starts at 0.25 s
    EXPECT_EQ(rec.events[3].text, "Canvas/UI/btn_go");
    EXPECT_EQ(rec.events[6].frame, 61);

    // A different seed is a different run.
    std::string d = run("d.jsonl", {"--input", (dir / "in.jsonl").string(), "--seed", "12"});
    EXPECT_NE(a, d);
}

TEST(AppBinaryTest, TheRealGameRunsTheSameTwiceForOneSeedAndScript) {
    ScratchDir dir;
    apptest::WriteFile(dir / "game.jsonl", kGameScript);
    auto run = [&](const std::string& dump, const std::string& seed) {
        auto r = RunIronlane(
            {"--headless", "--seconds", "4", "--seed", seed, "--input", (dir / "game.jsonl").string(),
             "--dump", (dir / dump).string(), "--dump-every", "30"},
            dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return apptest::ReadFile(dir / dump);
    };
    std::string a = run("a.jsonl", "5");
    std::string b = run("b.jsonl", "5");
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(AppBinaryTest, AWindowedStartLogsItsPhasesOnceTheFirstFrameIsShown) {
    if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScratchDir dir;
    // The player's log and settings stay untouched. In a sanitizer build the window's libraries
    // (fontconfig, the GL driver) leave start-up memory the child's leak checker would report;
    // this test is about the line.
    testsupport::ScopedEnv env;
    env.Set("XDG_STATE_HOME", (dir / "state").string())
        .Set("XDG_CONFIG_HOME", (dir / "config").string())
        .Set("ASAN_OPTIONS", "detect_leaks=0");
    // A played window (not a capture): the sound device opens beside the scene loading.
    auto r = RunIronlane({"--frames", "1", "--settings", (dir / "s.ini").string()}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const size_t at = r.err.find("startup ms:");
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("startup ms:", at + 1), std::string::npos) << "one line";
    const std::string line = r.err.substr(at, r.err.find('\n', at) - at);
    for (const char* phase :
         {" window=", " gl=", " shaders=", " warmup=", " scene=", " first_draw=", " first_frame="})
        EXPECT_NE(line.find(phase), std::string::npos) << phase << " in " << line;
    // The whole comes once, last.
    EXPECT_EQ(line.rfind(" first_frame="), line.find(" first_frame="));
}
