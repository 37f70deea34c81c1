/*
 * Checks which folders configDir and stateDir give for different environments and app names. Each
 * test first sets HOME and both XDG variables through a ScopedEnv, so the settings of the machine
 * running it don't decide the result. The folders follow later changes to the variables and to the
 * app name. That name and the log are shared by the whole process, so the order of setting up,
 * checking and putting back matters.
 */
#include "engine/core/UserDirs.h"

#include <gtest/gtest.h>

#include "ScratchDir.h"
#include "engine/core/AppIdentity.h"
#include "engine/core/Log.h"

using engine::UserDirs;
namespace fs = std::filesystem;

TEST(UserDirs, XdgValueUsedOnlyWhenAbsolute) {
    struct Case {
        std::optional<std::string> xdgConfig, xdgState;
        fs::path config, state;
    };
    // An empty or relative value counts as unset, and the defaults under HOME apply: .config for
    // settings and .local/state for state, with the app name added last.
    const Case cases[] = {
        {std::nullopt, std::nullopt, "/home/tester/.config/ironlane", "/home/tester/.local/state/ironlane"},
        {"", "", "/home/tester/.config/ironlane", "/home/tester/.local/state/ironlane"},
        {"relative/cfg", "./state", "/home/tester/.config/ironlane", "/home/tester/.local/state/ironlane"},
        {"/xdg/cfg", "/xdg/state", "/xdg/cfg/ironlane", "/xdg/state/ironlane"},
    };
    for (const auto& c : cases) {
        testsupport::ScopedEnv env;
        env.Set("HOME", "/home/tester").Set("XDG_CONFIG_HOME", c.xdgConfig).Set("XDG_STATE_HOME", c.xdgState);
        EXPECT_EQ(UserDirs::configDir(), c.config) << c.xdgConfig.value_or("(unset)");
        EXPECT_EQ(UserDirs::stateDir(), c.state) << c.xdgState.value_or("(unset)");
    }
}

TEST(UserDirs, MissingHomeFallsBackToCurrentFolderWithWarning) {
    engine::Log::SetEcho(false);
    engine::Log::SetFilePath({});
    // The warning count below must start from an empty log, or an earlier message about HOME would
    // be counted too.
    engine::Log::Clear();
    testsupport::ScopedEnv env;
    env.Set("HOME", std::nullopt).Set("XDG_CONFIG_HOME", std::nullopt).Set("XDG_STATE_HOME", std::nullopt);
    // With no home, both kinds of folder become the same one, and its name gains a leading dot.
    const fs::path expected = fs::current_path() / ".ironlane";
    EXPECT_EQ(UserDirs::configDir(), expected);
    EXPECT_EQ(UserDirs::stateDir(), expected);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning, "HOME"), 1u);  // once, not per call
    // An absolute XDG folder still wins without HOME.
    env.Set("XDG_CONFIG_HOME", "/xdg/cfg");
    EXPECT_EQ(UserDirs::configDir(), fs::path("/xdg/cfg/ironlane"));
    // Resolve gets its inputs as arguments, so the flag can be checked whatever the environment
    // holds.
    EXPECT_TRUE(UserDirs::Resolve(nullptr, "", ".config").homeMissing);
    engine::Log::SetEcho(true);
}

TEST(UserDirs, TheFoldersAreNamedAfterTheApp) {
    testsupport::ScopedEnv env;
    env.Set("HOME", "/home/tester").Set("XDG_CONFIG_HOME", std::nullopt).Set("XDG_STATE_HOME", std::nullopt);
    // This has to be a copy: it must still hold the old name after SetName, so that the last line
    // can put it back.
    const std::string before = engine::AppIdentity::name();
    engine::AppIdentity::SetName("tankgame");
    EXPECT_EQ(UserDirs::configDir(), fs::path("/home/tester/.config/tankgame"));
    EXPECT_EQ(UserDirs::stateDir(), fs::path("/home/tester/.local/state/tankgame"));
    // A name that is no plain folder name is refused: the folders stay where they were.
    for (const char* bad : {"", ".", "..", "a/b", "..\\up"}) {
        engine::AppIdentity::SetName(bad);
        EXPECT_EQ(engine::AppIdentity::name(), "tankgame") << bad;
    }
    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this line and later
    // tests don't inherit the name tankgame.
    engine::AppIdentity::SetName(before);
}
