/*
 * Checks the settings store against real files in a scratch folder: a store reads its file when it
 * is constructed, writes it again on each change, and keeps its values in memory when a write
 * fails. A damaged file is set aside under a new name and replaced by a clean one holding the
 * entries that could be read. Most tests close one store by leaving a scope and then look at the
 * disk or open a second store on the same path. Warnings and errors are counted through the shared
 * log, which is why the fixture clears it first.
 */
#include "engine/settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ScratchDir.h"
#include "engine/core/Log.h"

using engine::Log;
using engine::LogLevel;
using engine::SettingsStore;
namespace fs = std::filesystem;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    // The log is shared by the whole process, so entries left by an earlier test would spoil the
    // exact counts made below.
    void SetUp() override {
        Log::SetEcho(false);
        Log::SetFilePath({});
        Log::Clear();
    }
    void TearDown() override { Log::SetEcho(true); }

    // Files in the folder whose names start with the given text.
    std::vector<std::string> FilesStartingWith(const std::string& start) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_.path())) {
            const std::string name = e.path().filename().string();
            // rfind with position 0 can match only at the start of the name, which makes it a
            // prefix test.
            if (name.rfind(start, 0) == 0) out.push_back(name);
        }
        return out;
    }

    testsupport::ScratchDir dir_;
    // Initialised from dir_, so it must stay declared after it. The cfg folder does not exist yet:
    // a test creates it, or the store does on its first save.
    fs::path file_ = dir_.path() / "cfg" / "settings.json";
};

}  // namespace

TEST_F(SettingsStoreTest, RoundTripThroughTheFile) {
    {
        SettingsStore s(file_);
        EXPECT_EQ(s.GetInt("music", 1), 1);  // absent: the caller's default
        EXPECT_FALSE(s.HasKey("music"));
        s.SetInt("music", 0);
        s.SetInt("level", 12);
        s.SetInt("音效", -3);
        s.SetInt("gone", 5);
        s.DeleteKey("gone");
        EXPECT_TRUE(s.HasKey("music"));
        // Written at once, not only at exit.
        const auto onDisk = nlohmann::json::parse(testsupport::ReadFile(file_));
        EXPECT_EQ(onDisk, nlohmann::json({{"music", 0}, {"level", 12}, {"音效", -3}}));
    }
    // A second store has only the file to read from, so these values prove what was saved and not
    // what the first one remembered.
    SettingsStore again(file_);
    EXPECT_EQ(again.GetInt("music", 1), 0);
    EXPECT_EQ(again.GetInt("level"), 12);
    EXPECT_EQ(again.GetInt("音效"), -3);
    EXPECT_FALSE(again.HasKey("gone"));
    again.DeleteAll();
    EXPECT_EQ(testsupport::ReadFile(file_), "{}\n");
    // Also covers the first opening, when there was no file: a missing file is normal and gives no
    // warning.
    EXPECT_EQ(Log::Count(LogLevel::Warning, ""), 0u);
}

TEST_F(SettingsStoreTest, ReadsAFileWrittenByHandAndSkipsNonIntegers) {
    fs::create_directories(file_.parent_path());
    testsupport::WriteFile(file_,
                           R"({"sound": 1, "volume": 0.5, "name": "x", "huge": 99999999999, "ok": -7})");
    SettingsStore s(file_);
    EXPECT_EQ(s.values(), (std::map<std::string, int>{{"sound", 1}, {"ok", -7}}));
    // The three are volume (a fraction), name (a string) and huge, which does not fit an int.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "not a whole number"), 3u);
    EXPECT_TRUE(FilesStartingWith("settings.json.bad").empty());  // valid JSON is not moved aside
}

TEST_F(SettingsStoreTest, RecoversFromDamagedFiles) {
    struct Case {
        const char* text;
        std::map<std::string, int> kept;
    };
    const Case cases[] = {
        {R"({"a": 1, "b": 2, "c)", {{"a", 1}, {"b", 2}}},
        {"", {}},
        {"  \n", {}},
        {"\x7f"
         "ELF garbage",
         {}},
        {R"({"a": 1, "b": [1, 2)", {{"a", 1}}},
        {"[3, 4]", {}},
    };
    for (const auto& c : cases) {
        // A folder for each case, so that the count of files set aside is not raised by the cases
        // before it.
        testsupport::ScratchDir dir;
        const fs::path file = dir.path() / "settings.json";
        testsupport::WriteFile(file, c.text);
        Log::Clear();
        {
            SettingsStore s(file);
            EXPECT_EQ(s.values(), c.kept) << c.text;
        }
        // One warning for each damaged file, however many entries were lost with it.
        EXPECT_EQ(Log::Count(LogLevel::Warning, "settings.json"), 1u) << c.text;
        // The bad file is kept aside, unchanged, and a clean file holds what was kept.
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("settings.json.bad-", 0) == 0) aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u) << c.text;
        EXPECT_EQ(testsupport::ReadFile(aside[0]), c.text);
        // The clean file is already on disk without any SetInt: opening the damaged one was enough
        // to write it.
        EXPECT_EQ(nlohmann::json::parse(testsupport::ReadFile(file)), nlohmann::json(c.kept)) << c.text;
    }
}

TEST_F(SettingsStoreTest, NestingDeepEnoughToOverflowTheStackIsDamageNotACrash) {
    fs::create_directories(file_.parent_path());
    // The brackets balance, so the text is well-formed JSON and only its depth of 80000 makes it
    // count as damage. The entry "b" behind it must still be found, so the value has to be stepped
    // over without recursing once per bracket.
    const std::string deep = std::string(80000, '[') + std::string(80000, ']');
    const std::string text = "{\"a\": 1, \"deep\": " + deep + ", \"b\": 2}";
    testsupport::WriteFile(file_, text);
    {
        SettingsStore s(file_);
        EXPECT_EQ(s.values(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning, "\"deep\" is not a whole number"), 1u);
    // This looks in the scratch folder itself, where cfg must be the only name starting so. The
    // file set aside lies inside cfg and is searched for next.
    ASSERT_EQ(FilesStartingWith("cfg").size(), 1u);
    std::vector<std::string> aside;
    for (const auto& e : fs::directory_iterator(file_.parent_path()))
        if (e.path().filename().string().rfind("settings.json.bad-", 0) == 0) aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(testsupport::ReadFile(aside[0]), text);
    // A value nested deep but within bounds is named by its type, not written out in the warning.
    Log::Clear();
    // Depth 200 is read normally, so this file takes the path for valid JSON with a value of the
    // wrong type.
    testsupport::WriteFile(file_, "{\"c\": " + std::string(200, '[') + std::string(200, ']') + "}");
    SettingsStore again(file_);
    EXPECT_EQ(Log::Count(LogLevel::Warning, "\"c\" is not a whole number (an array); skipped"), 1u);
    // Two brackets in a row would mean that the value itself had been copied into the message.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "[["), 0u);
}

TEST_F(SettingsStoreTest, AFolderAtThePathIsLeftAlone) {
    // Creates a folder at the very path where the settings file belongs.
    fs::create_directories(file_);
    testsupport::WriteFile(file_ / "inside.txt", "mine");
    {
        SettingsStore s(file_);
        EXPECT_TRUE(s.values().empty());
        s.SetInt("a", 1);  // cannot be saved over a folder; kept in memory
        EXPECT_EQ(s.GetInt("a"), 1);
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning, "settings.json is not a file"), 1u);
    // A folder must not be taken for an empty file, which would be treated as damage and moved
    // aside.
    EXPECT_EQ(Log::Count(LogLevel::Warning, "is empty"), 0u);
    EXPECT_TRUE(fs::is_directory(file_));
    EXPECT_EQ(testsupport::ReadFile(file_ / "inside.txt"), "mine");
    EXPECT_EQ(FilesStartingWith("cfg").size(), 1u);
    for (const auto& e : fs::directory_iterator(file_.parent_path()))
        EXPECT_EQ(e.path().filename(), "settings.json");  // nothing moved aside, nothing left behind
}

TEST_F(SettingsStoreTest, ASavedFileKeepsThePermissionsOfTheOneItReplaces) {
    // Modes 0600 and 0640: with two different ones, a save that always set the same mode would
    // fail one of the rounds.
    for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read}) {
        fs::create_directories(file_.parent_path());
        testsupport::WriteFile(file_, "{\"a\": 1}");
        // Set before the store opens, because the save has to take the mode from the file that it
        // finds there.
        fs::permissions(file_, mode);
        {
            SettingsStore s(file_);
            s.SetInt("a", 2);
        }
        EXPECT_EQ(nlohmann::json::parse(testsupport::ReadFile(file_)), nlohmann::json({{"a", 2}}));
        EXPECT_EQ(fs::status(file_).permissions(), mode);
    }
}

TEST_F(SettingsStoreTest, SecondDamagedFileGetsItsOwnAsideName) {
    fs::create_directories(file_.parent_path());
    for (int i = 0; i < 3; ++i) {
        // The closing brace is left out on purpose, so each round opens a damaged file. It
        // overwrites the clean one that the round before left behind.
        testsupport::WriteFile(file_, "{\"a\": " + std::to_string(i));
        SettingsStore s(file_);
    }
    std::size_t aside = 0;
    // The comparison adds 1 for a match and 0 otherwise. Reusing a name would overwrite an earlier
    // file and leave fewer than three.
    for (const auto& e : fs::directory_iterator(file_.parent_path()))
        aside += e.path().filename().string().rfind("settings.json.bad-", 0) == 0;
    EXPECT_EQ(aside, 3u);
}

TEST_F(SettingsStoreTest, FailedSaveKeepsValuesAndRetriesAtFlush) {
    // A plain file where the folder should be: saving cannot work until it goes.
    const fs::path blocker = dir_.path() / "blocked";
    testsupport::WriteFile(blocker, "x");
    const fs::path file = blocker / "settings.json";
    SettingsStore s(file);
    s.SetInt("a", 1);
    s.SetInt("b", 2);
    EXPECT_EQ(s.GetInt("a"), 1);
    // Both SetInt calls fail to save, yet only the first failure is logged.
    EXPECT_EQ(Log::Count(LogLevel::Error, "cannot save"), 1u);  // reported once, not per change
    fs::remove(blocker);
    // No value changes between the failure and this call, so Flush must remember that a save is
    // still owed. It also has to create the folder, since the blocker is gone and nothing stands
    // in its place.
    EXPECT_TRUE(s.Flush());
    EXPECT_EQ(nlohmann::json::parse(testsupport::ReadFile(file)), nlohmann::json({{"a", 1}, {"b", 2}}));
}

TEST_F(SettingsStoreTest, DefaultPathFollowsXdgConfigHome) {
    const fs::path home = dir_.path() / "home";
    struct Case {
        std::optional<std::string> xdg;
        fs::path expected;
    };
    // An empty or relative XDG_CONFIG_HOME counts as not set, and the path falls back to .config
    // under HOME. Only an absolute one is used.
    const Case cases[] = {
        {std::nullopt, home / ".config/ironlane/settings.json"},
        {"", home / ".config/ironlane/settings.json"},
        {"relative", home / ".config/ironlane/settings.json"},
        {(dir_.path() / "xdg").string(), dir_.path() / "xdg/ironlane/settings.json"},
    };
    for (const auto& c : cases) {
        testsupport::ScopedEnv env;
        env.Set("HOME", home.string()).Set("XDG_CONFIG_HOME", c.xdg);
        {
            // The path is worked out from the environment during construction, so the variables
            // must be set before this line.
            SettingsStore s;
            EXPECT_EQ(s.path(), c.expected);
            s.SetInt("x", 1);
        }
        EXPECT_TRUE(fs::exists(c.expected)) << c.expected;
    }
}

TEST_F(SettingsStoreTest, GlobalIsMemoryOnlyUntilInstalled) {
    // Drops whatever global store an earlier test may have left, so that the next call to global()
    // starts from an empty one.
    SettingsStore::ShutdownGlobal();
    SettingsStore::global().SetInt("a", 1);
    EXPECT_EQ(SettingsStore::global().GetInt("a"), 1);
    EXPECT_TRUE(SettingsStore::global().path().empty());
    SettingsStore::InstallGlobal(std::make_unique<SettingsStore>(file_));
    // Installing replaces the store in memory and does not carry its values over.
    EXPECT_FALSE(SettingsStore::global().HasKey("a"));
    SettingsStore::global().SetInt("b", 2);
    SettingsStore::ShutdownGlobal();
    // Reads the file through a new store, since the installed one is gone after the shutdown.
    EXPECT_EQ(SettingsStore(file_).GetInt("b"), 2);
}
