// Files and input meant to break the game: each is refused with one line that says what is wrong,
// never a crash, a raw library message or a run that reports success having done nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/GameTools.h"
#include "support/GameHarness.h"

using apptest::RunIronlane;
using apptest::ScratchDir;
using engine::Log;
using engine::LogLevel;
namespace fs = std::filesystem;

namespace {

// Nested(3) gives "[[[]]]": balanced brackets, so depth is the one thing wrong with the text.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The title screen of the real game: start, pick a card, then pause and leave the game paused.
const char* kPauseScript = R"({"frame": 10, "click": "Canvas/UI/MainBtns/btn_startGame"}
{"frame": 20, "click": "Canvas/UI/SelectSkills/SkillsHolder/card_2"}
{"frame": 100, "click": "Canvas/Game/PlayerCtrl/btn_pause"}
)";

}  // namespace

// Each case adds one bad argument to a command line that is otherwise good. A crash cannot pass
// for a refusal: RunIronlane reports a signal as 128 plus its number, so a segmentation fault
// gives 139, not 2.
TEST(HostileInputTest, BadFilesOnTheCommandLineExitWithCodeTwoAndOneLine) {
    ScratchDir dir;
    const std::string assets = (dir / "assets").string();
    apptest::WriteFile(dir / "assets/scenes/main.json", apptest::kButtonScene);
    // The outer object is level 1 and the first bracket, at column 13, is level 2. Level 257
    // therefore opens at column 268, the place the expected message names.
    apptest::WriteFile(dir / "deep/scenes/main.json", "{\"objects\": " + Nested(100000) + "}");
    // 1e400 is valid JSON grammar but beyond the range of a double, which ends near 1.8e308. Its
    // last digit is at column 42.
    apptest::WriteFile(dir / "huge/scenes/main.json", R"({"objects": [{"name": "A", "active": 1e400}]})");
    fs::create_directories(dir / "folder/scenes/main.json");
    apptest::WriteFile(dir / "overflow.jsonl",
                       "{\"frame\": 1, \"key\": \"escape\"}\n{\"time\": 1e400, \"key\": \"escape\"}\n");
    fs::create_directories(dir / "a-folder");
    const std::string folder = (dir / "a-folder").string();
    // The extra arguments go after these, so a case with its own --assets depends on the later
    // value replacing this one.
    const std::vector<std::string> base = {"--headless", "--frames", "3", "--assets", assets};
    // /dev/zero never ends and never sends a newline, so without a limit on line length the reader
    // would not stop. /dev/full can be opened but fails when data is written, which tests the
    // check on the write itself.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--input", (dir / "overflow.jsonl").string()},
         "overflow.jsonl: line 2: malformed JSON: number overflow parsing '1e400'"},
        {{"--input", folder}, "a-folder: is a folder, not an input script"},
        {{"--input", "/dev/zero"}, "/dev/zero: line 1: longer than 65536 bytes"},
        {{"--assets", (dir / "deep").string()},
         "main.json: line 1, column 268: nested deeper than 256 levels"},
        {{"--assets", (dir / "huge").string()},
         "main.json: line 1, column 42: malformed JSON: number overflow parsing '1e400'"},
        {{"--assets", (dir / "folder").string()}, "main.json: is a folder, not a file"},
        {{"--dump", "/dev/full"}, "/dev/full: cannot be written"},
        {{"--dump", "/dev/full", "--dump-every", "1"}, "/dev/full: cannot be written"},
        {{"--record", "/dev/full"}, "/dev/full: cannot be written"},
        {{"--settings", folder}, "a-folder: is a folder, not a settings file"},
    };
    for (const auto& [extra, message] : cases) {
        SCOPED_TRACE(extra.front() + " " + extra.back());
        std::vector<std::string> args = base;
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = RunIronlane(args, dir);
        EXPECT_EQ(r.exitCode, 2);
        // Exactly one newline: a second message, or a library's own text on a line beside ours,
        // fails the case.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find("ironlane: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
    EXPECT_TRUE(fs::is_directory(folder));  // the folder given as settings is left where it was
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(HostileInputTest, DumpsShowInvalidUtf8AsReplacementCharacters) {
    ScratchDir dir;
    apptest::WriteFile(dir / "assets/scenes/main.json", apptest::kButtonScene);
    struct Case {
        std::string settings;  // raw bytes of the settings file
        std::string shown;     // what the dump shows of them
    };
    // The literals are split after \xff and \xbd because a hex escape takes in every hex digit
    // that follows, and the "b" would become part of it. The bytes ef bf bd are U+FFFD in UTF-8.
    // In the second case the warning is itself a JSON string in the dump, so its quotes appear
    // with backslashes.
    const Case cases[] = {
        {"{\"a\xff"
         "b\": 1}",
         "\"settings\":{\"a\xef\xbf\xbd"
         "b\":1}"},                                                            // a key, kept
        {"{\"k\xfe\": true}", "\\\"k\xef\xbf\xbd\\\" is not a whole number"},  // a warning quoting it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        apptest::WriteFile(dir / "settings.json", c.settings);
        auto r = RunIronlane(
            {"--headless", "--frames", "2", "--assets", (dir / "assets").string(), "--settings",
             (dir / "settings.json").string(), "--dump", (dir / "d.json").string(), "--dump-every", "1"},
            dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<engine::Json> lines = ironlane::GameHarness::ReadDumpFile((dir / "d.json").string());
        // One dump a frame for two frames; the end of the run adds no third line.
        EXPECT_EQ(lines.size(), 2u);
        // Searches the raw text, since parsing would undo the escapes the second case looks for.
        EXPECT_NE(apptest::ReadFile(dir / "d.json").find(c.shown), std::string::npos)
            << apptest::ReadFile(dir / "d.json");
    }
}

TEST(HostileInputTest, APausedHeadlessGameEndsOnceItsScriptIsUsedUp) {
    ScratchDir dir;
    apptest::WriteFile(dir / "pause.jsonl", kPauseScript);
    // Runs the pause script under the given limits and returns the final dump. Settings are
    // written anew each time, so both runs start alike whatever the first left in the file.
    auto run = [&](std::vector<std::string> limit) {
        // A player who has finished the tutorial: its overlay would cover the pause button.
        apptest::WriteFile(dir / "settings.json", R"({"tutor": 5})");
        std::vector<std::string> args = {"--headless",
                                         "--settings",
                                         (dir / "settings.json").string(),
                                         "--seed",
                                         "3",
                                         "--input",
                                         (dir / "pause.jsonl").string(),
                                         "--dump",
                                         (dir / "d.json").string()};
        args.insert(args.end(), limit.begin(), limit.end());
        auto r = RunIronlane(args, dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Without --dump-every the file holds a single JSON document, so it can be parsed whole.
        return engine::Json::parse(apptest::ReadFile(dir / "d.json"));
    };
    // Without a frame cap, game time would never reach 60 s: the run ends after the bounded wait.
    engine::Json d = run({"--seconds", "60"});
    // Time scale 0 shows the script really did pause the game; otherwise the checks below would
    // prove nothing about the wait.
    EXPECT_EQ(d["timeScale"], 0.0);
    EXPECT_EQ(d["frame"], 101 + engine::GameRun::kPausedFramesToStop);  // the release at 101 pauses
    // Game time stops with the pause: 101 frames at 60 a second are about 1.7 s, and the wait adds
    // nothing.
    EXPECT_LT(d["gameTime"].get<double>(), 2.0);
    EXPECT_NE(d["log"].dump().find("stood paused for 600 frames"), std::string::npos);
    // A frame cap is the limit it names, paused or not.
    d = run({"--seconds", "60", "--frames", "900"});
    EXPECT_EQ(d["frame"], 900);
    EXPECT_EQ(d["log"].dump().find("stood paused"), std::string::npos);
    EXPECT_NE(RunIronlane({"--help"}, dir).out.find("stood paused for 600 frames"), std::string::npos);
}

TEST(HostileInputTest, AClickOnAnElementThatIsNotShownIsRefused) {
    // A panel (an image on an empty holder) over the button, hidden one way or another: a tap at
    // its place would press the button below it.
    ScratchDir dir;
    engine::Json scene = engine::Json::parse(apptest::kButtonScene);
    // A reference into the scene, so the push_back below changes the scene itself. Its element 0
    // is btn_go, which panel and cover copy along with its rectangle.
    engine::Json& ui = scene["objects"][0]["children"][0]["children"];
    engine::Json panel = ui[0];
    panel["name"] = "panel";
    panel["components"] = engine::Json::array();
    engine::Json cover = ui[0];
    cover["name"] = "cover";
    cover["components"] = engine::Json::array({{{"kind", "Image"}}});
    panel["children"] = engine::Json::array({cover});
    ui.push_back(panel);
    const std::pair<const char*, const char*> cases[] = {
        {"panel", "Canvas/UI/panel"},        // switched off itself
        {"panel", "Canvas/UI/panel/cover"},  // under a switched-off parent
        {"cover", "Canvas/UI/panel/cover"},
    };
    for (const auto& [hidden, click] : cases) {
        SCOPED_TRACE(click);
        // A copy for each case, so that exactly one object is switched off at a time.
        engine::Json s = scene;
        // Index 1 is the panel, added after btn_go; the cover is its only child.
        engine::Json& p = s["objects"][0]["children"][0]["children"][1];
        (std::string(hidden) == "panel" ? p : p["children"][0])["active"] = false;
        // Must be written before the harness is made, which loads the scene from this folder.
        apptest::WriteFile(dir / "scenes/main.json", s.dump());
        ironlane::GameHarness::Config c;
        c.assetsDir = dir.path().string();
        ironlane::GameHarness h(c);
        auto* button = dynamic_cast<engine::Button*>(h.FindComponent("Canvas/UI/btn_go", "Button"));
        ASSERT_NE(button, nullptr);
        int clicks = 0;
        button->onClick.Add(&clicks, [&clicks] { ++clicks; });
        // Cleared after loading and just before the click, so the count below covers this click
        // alone.
        Log::Clear();
        EXPECT_FALSE(h.ClickAndStep(click));
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(Log::Count(LogLevel::Error, std::string("\"") + click + "\" is not shown"), 1u);
        EXPECT_TRUE(h.ClickAndStep("Canvas/UI/btn_go"));  // the button itself still takes a click
        EXPECT_EQ(clicks, 1);
    }
}

// Shell is the one good prefab, and shows that the refusals come from the paths and not from the
// roots set here. The failures return an empty name and log one error each.
TEST(HostileInputTest, AMissingFolderOrEscapingPrefabIsLoggedWithWhatIsWrong) {
    ScratchDir dir;
    dir.Write("resources/Prefab/Shell.json", "{}");
    dir.Write("outside.json", "{}");
    fs::create_directories(dir / "resources/Prefab/Box.json");
    // The link lies inside the root but its target is one level above it, so a check of the path's
    // text alone would let it through.
    fs::create_symlink(dir / "outside.json", dir / "resources/Prefab/Escape.json");
    engine::Resources::global().SetRoots({dir / "resources"});
    Log::Clear();
    const std::pair<const char*, const char*> cases[] = {
        {"Prefab/Nothing", "no Template \"Prefab/Nothing\" (looked for"},
        {"Prefab/Box", "Box.json is a folder, not a file"},
        {"Prefab/Escape", "leads outside the assets folder"},
    };
    for (const auto& [path, why] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ironlane::GameTools::LoadTemplate(path), "");
        EXPECT_EQ(Log::Count(LogLevel::Error, why), 1u);
    }
    EXPECT_EQ(ironlane::GameTools::LoadTemplate("Prefab/Shell"), "Prefab/Shell");
    // Three errors in total, one for each refused path: loading Shell added none.
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 3u);
    // The roots are global, so later tests in this process would otherwise look in a deleted
    // folder. The checks above are EXPECTs, which carry on after a failure and still reach this
    // line; a failed ASSERT would return before it.
    engine::Resources::global().SetRoots(engine::Resources::DefaultRoots());
}
