// The game binary run the way tools run it: an input script in, dumps out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "GameBinary.h"
#include "support/GameHarness.h"

namespace ironlane {
namespace {

using e2e::FindObject;
using e2e::RunGame;
using e2e::ScratchDir;

}  // namespace

TEST(ScriptedGame, StartTakeASkillDriveAndSeeTheWorldAroundTheTank) {
    const ScratchDir dir("ironlane-e2e");
    std::string script = (dir / "script.jsonl").string(), dump = (dir / "dump.jsonl").string();
    {
        std::ofstream s(script);
        s << R"({"screen": [1080, 2340], "seed": 7})"
          << "\n"
          << R"({"frame": 10, "click": "Canvas/UI/MainBtns/btn_startGame"})"
          << "\n"
          << R"({"frame": 30, "click": "Canvas/UI/SelectSkills/SkillsHolder/card_1"})"
          << "\n";
    }
    // 12 s of driving at 60 frames per second, a snapshot every 3 s: left alone under fire the tank
    // loses its first life soon after (the enemies shoot back), so the look comes before that.
    ASSERT_EQ(RunGame("--input " + script + " --frames 752 --dump " + dump + " --dump-every 180"), 0);
    std::vector<engine::Json> dumps = GameHarness::ReadDumpFile(dump);
    ASSERT_GE(dumps.size(), 4u);
    const engine::Json& last = dumps.back();
    EXPECT_EQ(last["state"]["GameController"]["isGaming"], true);
    EXPECT_EQ(last["state"]["PlayerTankUnit"]["playerLife"], 2) << "still the first tank";
    // Distance score: a point every 2 s while the tank is under control.
    int score = last["state"]["GameController"]["score"];
    EXPECT_GE(score, 5);
    EXPECT_LE(score, 6);

    const engine::Json* tank = FindObject(last, "Player");
    ASSERT_NE(tank, nullptr);
    float tankZ = (*tank)["position"][2];
    EXPECT_GT(tankZ, 100.0f);
    // The tank drives on one tile with the other ahead of it.
    float z1 = (*FindObject(last, "Floors/Floor_1"))["position"][2];
    float z2 = (*FindObject(last, "Floors/Floor_2"))["position"][2];
    EXPECT_LE(std::min(z1, z2), tankZ);
    EXPECT_GE(std::max(z1, z2), tankZ);
    // Enemies stand ahead within the lane; those left behind were cleared.
    int ahead = 0;
    for (const auto& o : last["objects"]) {
        std::string path = o["path"];
        if (path.rfind("pool/en_", 0) != 0 || path.find('/', 5) != std::string::npos || !o["active"])
            continue;
        EXPECT_LE(std::abs(float(o["position"][0])), 5.0f + 1e-3f) << path;
        EXPECT_GT(float(o["position"][2]), tankZ - 30.0f) << path;
        ++ahead;
    }
    EXPECT_GT(ahead, 5);
}

TEST(ScriptedGame, TheSameSeedAndScriptGiveTheSameDump) {
    const ScratchDir dir("ironlane-e2e");
    std::string script = (dir / "script2.jsonl").string(), a = (dir / "a.json").string(),
                b = (dir / "b.json").string();
    {
        std::ofstream s(script);
        s << R"({"seed": 11})"
          << "\n"
          << R"({"frame": 5, "click": "Canvas/UI/MainBtns/btn_startGame"})"
          << "\n"
          << R"({"frame": 20, "click": "Canvas/UI/SelectSkills/SkillsHolder/card_2"})"
          << "\n"
          << R"({"frame": 400, "click": "Canvas/Game/PlayerCtrl/btn_pause"})"
          << "\n"
          << R"({"frame": 460, "click": "Canvas/UI/PauseBtns/btn_resume"})"
          << "\n";
    }
    ASSERT_EQ(RunGame("--input " + script + " --frames 900 --dump " + a), 0);
    ASSERT_EQ(RunGame("--input " + script + " --frames 900 --dump " + b), 0);
    std::ifstream fa(a), fb(b);
    std::string da((std::istreambuf_iterator<char>(fa)), {}), db((std::istreambuf_iterator<char>(fb)), {});
    ASSERT_FALSE(da.empty());
    EXPECT_EQ(da, db);
    EXPECT_EQ(engine::Json::parse(da)["state"]["GameController"]["isGaming"], true);
}

}  // namespace ironlane
