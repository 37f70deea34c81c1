// Which settings store a run of the real game uses. A headless run (a test, a replay) keeps its
// settings in memory: it never reads the player's settings file, so two replays of a script agree
// on every machine, and never writes it. `--settings FILE` makes FILE the store.
#include <gtest/gtest.h>

#include <map>

#include "AppTestSupport.h"
#include "ScratchDir.h"
#include "engine/assets/JsonFormat.h"

namespace fs = std::filesystem;
using apptest::RunIronlane;
using apptest::ScratchDir;

namespace {

// A settings file cut off in the middle: a store that opens it keeps what it can read, moves it
// aside and writes a clean file, so a run that opens it is seen on disk.
const char* kDamagedSettings = R"({"tutor": 5, "ads_fill": 2, "music": )";

// Every file below the folder with its bytes.
std::map<fs::path, std::string> FilesBelow(const fs::path& folder) {
    std::map<fs::path, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder)] = apptest::ReadFile(e.path());
    return files;
}

class RunSettings : public ::testing::Test {
protected:
    void SetUp() override {
        // A player's home of the run's own; the log goes to a state folder beside it, so that
        // anything else appearing in the home is the settings store's doing.
        env.Set("HOME", home.string())
            .Set("XDG_STATE_HOME", (dir / "state").string())
            .Set("XDG_CONFIG_HOME", std::nullopt)
            .Set("XDG_DATA_HOME", std::nullopt)
            .Set("XDG_CACHE_HOME", std::nullopt);
        apptest::WriteFile(userSettings, kDamagedSettings);
    }
    engine::Json Run(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--frames", "30", "--dump",
                                         (dir / "dump.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const apptest::RunResult r = RunIronlane(args, dir);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The run ran in this environment: its log is in the state folder given.
        EXPECT_TRUE(fs::exists(dir / "state/ironlane/ironlane.log"));
        return engine::Json::parse(apptest::ReadFile(dir / "dump.json"));
    }

    ScratchDir dir;
    const fs::path home = dir / "home";
    const fs::path userSettings = home / ".config/ironlane/settings.json";
    testsupport::ScopedEnv env;
};

}  // namespace

TEST_F(RunSettings, AHeadlessRunNeitherReadsNorWritesThePlayersSettings) {
    const auto before = FilesBelow(home);
    const engine::Json dump = Run({});
    EXPECT_EQ(dump["settings"], engine::Json::object()) << "the player's settings were read";
    EXPECT_EQ(dump["state"]["Tutorial_state"]["tutorLv"], 0);
    EXPECT_EQ(FilesBelow(home), before) << "the run wrote into the player's home";
}

TEST_F(RunSettings, ASettingsFileGivenIsTheStoreTheRunReadsAndWrites) {
    const fs::path file = dir / "mine/settings.json";
    apptest::WriteFile(file, kDamagedSettings);
    const auto homeBefore = FilesBelow(home);
    const engine::Json dump = Run({"--settings", file.string()});
    EXPECT_EQ(dump["settings"].size(), 2u);
    EXPECT_EQ(dump["settings"]["tutor"], 5);
    EXPECT_EQ(dump["settings"]["ads_fill"], 2);
    EXPECT_EQ(dump["state"]["Tutorial_state"]["tutorLv"], 5);
    // The file was written: clean now, its damaged form moved aside beside it.
    EXPECT_EQ(engine::Json::parse(apptest::ReadFile(file)), dump["settings"]);
    const auto mine = FilesBelow(file.parent_path());
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine.rbegin()->first.string().rfind("settings.json.bad-", 0), 0u);
    EXPECT_EQ(mine.rbegin()->second, kDamagedSettings);
    EXPECT_EQ(FilesBelow(home), homeBefore) << "the run wrote into the player's home";
}

// A windowed run (a screenshot: SDL's offscreen driver without a display) is the player's game:
// it keeps the settings in the game's own folder, where they have always been.
TEST_F(RunSettings, AWindowedRunUsesThePlayersSettingsInTheGamesFolder) {
    // In a sanitizer build the window's libraries (fontconfig, the GL driver) leave start-up
    // memory that the child's leak checker would report; this test is about the settings' place.
    env.Set("ASAN_OPTIONS", "detect_leaks=0");
    const apptest::RunResult r = RunIronlane({"--frames", "5", "--dump", (dir / "dump.json").string(),
                                              "--screenshot", (dir / "shot.png").string()},
                                             dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    engine::Json dump = engine::Json::parse(apptest::ReadFile(dir / "dump.json"));
    EXPECT_EQ(dump["settings"].value("tutor", -1), 5) << "the player's settings were not read";
    EXPECT_EQ(engine::Json::parse(apptest::ReadFile(userSettings), nullptr, false), dump["settings"])
        << "the player's settings file was not written back clean";
    EXPECT_TRUE(fs::exists(dir / "state/ironlane/ironlane.log"));
}
