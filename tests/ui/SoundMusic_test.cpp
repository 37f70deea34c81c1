// The sound switches on the title: each one sets its mixer's level and is remembered.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Toggle.h"
#include "game/GameTools.h"
#include "support/GameHarness.h"

namespace ironlane {
namespace {

constexpr const char* kSfx = "Canvas/UI/Sound&Music/togs/tog_sfx";
constexpr const char* kMusic = "Canvas/UI/Sound&Music/togs/tog_music";

engine::SettingsStore& store() {
    return engine::SettingsStore::global();
}
float Level(engine::AudioMixer* m, const char* parameter) {
    float db = 0;
    EXPECT_TRUE(m->GetFloat(parameter, &db));
    return db;
}
engine::AudioMixer* sfx() {
    return GameTools::Init()->mixer_sfx;
}
engine::AudioMixer* music() {
    return GameTools::Init()->mixer_music;
}
// The mixers outlive a run in one process; a new run of the game starts them at their own levels.
void MixersAtTheirOwnLevels() {
    sfx()->SetFloat("sfx", 4.0f);
    music()->SetFloat("bgm", -2.0f);
}

class SoundMusicTest : public ::testing::Test {
protected:
    GameHarness game;
    void SetUp() override { MixersAtTheirOwnLevels(); }
    engine::Toggle* Toggle(const char* path) {
        return static_cast<engine::Toggle*>(game.FindComponent(path, "Toggle"));
    }
};

TEST_F(SoundMusicTest, AFreshInstallKeepsTheScenesSwitchesAndTheMixersLevelsAndStoresNothing) {
    game.Step(3);
    EXPECT_TRUE(Toggle(kSfx)->isOn());
    EXPECT_TRUE(Toggle(kMusic)->isOn());
    EXPECT_EQ(Level(sfx(), "sfx"), 4.0f);
    EXPECT_EQ(Level(music(), "bgm"), -2.0f);
    EXPECT_FALSE(store().HasKey("sfx_mute"));
    EXPECT_FALSE(store().HasKey("bgm_mute"));
}

// What the panel's first frame makes of a stored value. Only 0 switches off; any other value leaves
// the switch and the mixer alone (the mixer is set to a marker level first to see that).
TEST(SoundMusic, OnlyAStoredZeroTurnsASwitchOffAtThePanelsFirstFrame) {
    struct Case {
        std::optional<int> stored;
        bool on;
        float db;  // for music; the marker level -30 means untouched
    };
    for (Case c : {Case{0, false, -80.0f}, Case{1, true, -30.0f}, Case{-1, true, -30.0f},
                   Case{7, true, -30.0f}, Case{std::nullopt, true, -30.0f}}) {
        GameHarness run;  // a new run of the game on these stored values
        store().DeleteAll();
        if (c.stored) {
            store().SetInt("bgm_mute", *c.stored);
            store().SetInt("sfx_mute", *c.stored);
        }
        music()->SetFloat("bgm", -30.0f);
        sfx()->SetFloat("sfx", -30.0f);
        run.Step(2);
        std::string what = c.stored ? std::to_string(*c.stored) : "none";
        auto* tm = static_cast<engine::Toggle*>(run.FindComponent(kMusic, "Toggle"));
        auto* ts = static_cast<engine::Toggle*>(run.FindComponent(kSfx, "Toggle"));
        EXPECT_EQ(tm->isOn(), c.on) << what;
        EXPECT_EQ(ts->isOn(), c.on) << what;
        EXPECT_EQ(Level(music(), "bgm"), c.db) << what;
        EXPECT_EQ(Level(sfx(), "sfx"), c.db) << what;
        // A stored 0 is written again by the switch's handler; nothing else is written.
        EXPECT_EQ(store().HasKey("bgm_mute"), c.stored.has_value()) << what;
        if (c.stored) {
            EXPECT_EQ(store().GetInt("bgm_mute"), *c.stored) << what;
        }
    }
}

TEST_F(SoundMusicTest, ClickingTheSwitchesStoresThemAndSetsTheFixedLevels) {
    game.Step(2);
    ASSERT_TRUE(game.ClickAndStep(kMusic));
    EXPECT_FALSE(Toggle(kMusic)->isOn());
    EXPECT_EQ(store().GetInt("bgm_mute", -1), 0);
    EXPECT_EQ(Level(music(), "bgm"), -80.0f);
    EXPECT_FALSE(store().HasKey("sfx_mute")) << "the other switch is not stored";
    EXPECT_EQ(Level(sfx(), "sfx"), 4.0f);

    ASSERT_TRUE(game.ClickAndStep(kSfx));
    EXPECT_EQ(store().GetInt("sfx_mute", -1), 0);
    EXPECT_EQ(Level(sfx(), "sfx"), -80.0f);

    // Back on: the fixed level, not whatever the mixer held before.
    music()->SetFloat("bgm", -12.0f);
    sfx()->SetFloat("sfx", -12.0f);
    ASSERT_TRUE(game.ClickAndStep(kMusic));
    ASSERT_TRUE(game.ClickAndStep(kSfx));
    EXPECT_EQ(store().GetInt("bgm_mute", -1), 1);
    EXPECT_EQ(store().GetInt("sfx_mute", -1), 1);
    EXPECT_EQ(Level(music(), "bgm"), -2.0f);
    EXPECT_EQ(Level(sfx(), "sfx"), 4.0f);
}

}  // namespace
}  // namespace ironlane
