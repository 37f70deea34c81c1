// The music switch through the real binary and a real settings file: switched off on the title in
// one run, it is off again in the next, with the music group silent once the panel is shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "GameBinary.h"
#include "ScratchDir.h"
#include "support/GameHarness.h"

namespace ironlane {
namespace {

using e2e::FindObject;
using e2e::ReadFile;
using e2e::RunGame;

constexpr const char* kMusic = "Canvas/UI/Sound&Music/togs/tog_music";

TEST(SoundSettingsRun, MusicSwitchedOffIsStoredAndRestoredInTheNextRun) {
    testsupport::ScratchDir dir;
    const std::string settings = (dir / "settings.json").string();
    const std::string script =
        dir.Write("off.jsonl", std::string(R"({"screen": [1080, 2340], "seed": 3})") + "\n" +
                                   R"({"frame": 10, "click": ")" + kMusic + R"("})" + "\n")
            .string();

    const std::string first = (dir / "first.json").string();
    ASSERT_EQ(RunGame("--settings " + settings + " --input " + script + " --frames 30 --dump " + first), 0);
    engine::Json stored = engine::Json::parse(ReadFile(settings));
    EXPECT_EQ(stored, engine::Json({{"bgm_mute", 0}})) << "only the switch that changed is stored";

    // The next run: no input at all. The panel's first frame comes with the title.
    const std::string second = (dir / "second.json").string();
    ASSERT_EQ(RunGame("--settings " + settings + " --frames 3 --dump " + second), 0);
    engine::Json dump = engine::Json::parse(ReadFile(second));
    const engine::Json* music = FindObject(dump, kMusic);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ((*music)["components"]["Toggle"]["isOn"], false);
    EXPECT_EQ(dump["mixers"]["bgm"], -80.0);
    EXPECT_EQ(dump["mixers"]["sfx"], 4.0) << "the effects keep the mixer's own level";
    const engine::Json* sfx = FindObject(dump, "Canvas/UI/Sound&Music/togs/tog_sfx");
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ((*sfx)["components"]["Toggle"]["isOn"], true);
}

}  // namespace
}  // namespace ironlane
