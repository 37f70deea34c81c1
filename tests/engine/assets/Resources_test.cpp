#include "engine/assets/Resources.h"

#include <gtest/gtest.h>

#include "AssetTestKinds.h"
#include "engine/assets/AssetError.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace assettest;

namespace {

std::string ErrorOf(const Resources& r, std::string_view path, std::string_view kind) {
    try {
        r.Resolve(path, kind);
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(ResourcesTest, PathsThatTryToLeaveTheFolderAreRefused) {
    ScratchDir dir;
    dir.Write("resources/Prefab/Shell.json", "{}");
    dir.Write("secret.json", "{}");
    Resources r({dir.path() / "resources"});
    const std::pair<std::string, const char*> bad[] = {
        {"../secret", "leave the assets folder"},
        {"Prefab/../../secret", "leave the assets folder"},
        {"/etc/passwd", "relative"},
        {"C:/x", "relative"},
        {"Prefab\\Shell", "'/'"},
        {std::string("Prefab/Shell\0x", 14), "NUL"},
        {"Prefab//Shell", "empty folder name"},
        {"./Prefab/Shell", "'.'"},
        {"Prefab/", "empty folder name"},
        {"", "empty"},
    };
    for (const auto& [path, why] : bad) {
        SCOPED_TRACE(path);
        std::string err = ErrorOf(r, path, "Template");
        EXPECT_NE(err.find("is refused"), std::string::npos) << err;
        EXPECT_NE(err.find(why), std::string::npos) << err;
        EXPECT_FALSE(r.Exists(path, "Template"));
    }
    // A symbolic link that leads out of the folder is refused; one that stays inside is fine.
    std::filesystem::create_symlink(dir.path() / "secret.json", dir.path() / "resources/Prefab/Escape.json");
    std::filesystem::create_symlink(dir.path() / "resources/Prefab/Shell.json",
                                    dir.path() / "resources/Prefab/Alias.json");
    EXPECT_NE(ErrorOf(r, "Prefab/Escape", "Template").find("leads outside the assets folder"),
              std::string::npos);
    EXPECT_EQ(ErrorOf(r, "Prefab/Alias", "Template"), "");
    // A folder where the file should be says so.
    std::filesystem::create_directories(dir.path() / "resources/Prefab/Box.json");
    EXPECT_NE(ErrorOf(r, "Prefab/Box", "Template").find("Prefab/Box.json is a folder, not a file"),
              std::string::npos)
        << ErrorOf(r, "Prefab/Box", "Template");
}

TEST(ResourcesTest, KindsPickExtensionsAndRootsAreSearchedInOrder) {
    ScratchDir dir;
    dir.Write("a/resources/UI/ico_skill_3.png", "png");
    dir.Write("a/resources/UI/both.png", "first");
    dir.Write("b/resources/UI/both.png", "second");
    dir.Write("b/resources/Sound/boom.ogg", "ogg");
    dir.Write("b/resources/AUMixer/sfx.json", "{}");
    Resources r({dir.path() / "a/resources", dir.path() / "b/resources"});
    EXPECT_EQ(r.Resolve("UI/ico_skill_3", "Sprite"), dir.path() / "a/resources/UI/ico_skill_3.png");
    EXPECT_EQ(r.Resolve("UI/both", "Sprite"), dir.path() / "a/resources/UI/both.png");
    EXPECT_EQ(r.Resolve("Sound/boom", "AudioClip"), dir.path() / "b/resources/Sound/boom.ogg");
    EXPECT_TRUE(r.Exists("AUMixer/sfx", "AudioMixer"));
    EXPECT_TRUE(r.Exists("UI/ico_skill_3.png", "Sprite"));  // an exact file name works too
    EXPECT_FALSE(r.Exists("UI/ico_skill_3", "Template"));
    std::string err = ErrorOf(r, "UI/ico_skill_9", "Sprite");
    EXPECT_NE(err.find("no Sprite \"UI/ico_skill_9\" (looked for UI/ico_skill_9.png in "), std::string::npos)
        << err;
    r.RegisterKind("Font", {".ttf"});
    dir.Write("b/resources/Fonts/main.ttf", "");
    EXPECT_TRUE(r.Exists("Fonts/main", "Font"));
}

TEST(ResourcesTest, TheBuildsOwnAssetsAreFound) {
    // The generated media and the scene of the source tree are where the defaults say.
    Resources r;
    EXPECT_EQ(r.roots().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(Resources::DefaultAssetsDir() / "scenes" / "main.json"));
}

// The game asks whether its effects' templates exist each time an enemy is made: once found, a
// resource is taken as there (until the roots change), while a missing one is looked for and
// logged every time it is asked for.
TEST(ResourcesTest, ExistsOrLogRemembersWhatItFoundButNotWhatItMissed) {
    ScratchDir dir;
    const auto file = dir.Write("resources/Prefab/VFX/Boom.json", "{}");
    Resources r({dir.path() / "resources"});
    Log::SetEcho(false);
    Log::Clear();
    EXPECT_TRUE(r.ExistsOrLog("Prefab/VFX/Boom", "Template"));
    std::filesystem::remove(file);
    EXPECT_TRUE(r.ExistsOrLog("Prefab/VFX/Boom", "Template"));
    EXPECT_FALSE(r.ExistsOrLog("Prefab/VFX/Boom", "Sprite"));  // another kind is another resource
    EXPECT_FALSE(r.ExistsOrLog("Prefab/VFX/Gone", "Template"));
    dir.Write("resources/Prefab/VFX/Gone.json", "{}");
    EXPECT_TRUE(r.ExistsOrLog("Prefab/VFX/Gone", "Template"));
    EXPECT_EQ(Log::Count(LogLevel::Error, "Prefab/VFX/"), 2u);
    r.SetRoots({dir.path() / "resources"});
    EXPECT_FALSE(r.ExistsOrLog("Prefab/VFX/Boom", "Template"));
    Log::SetEcho(true);
}
