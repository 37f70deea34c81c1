// The tutorial's stored step across runs of the real binary with a settings file.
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

// Start, take a card, let the camera arrive, then one tap in the open screen (a machine-gun order).
std::string Script(const testsupport::ScratchDir& dir) {
    // The pointer goes down and comes up at the same point two frames apart, which makes it a tap
    // rather than a drag. The point is in pixels of the screen named on the script's first line.
    return dir
        .Write("play.jsonl",
               R"({"screen": [1080, 2340], "seed": 5}
{"frame": 10, "click": "Canvas/UI/MainBtns/btn_startGame"}
{"frame": 30, "click": "Canvas/UI/SelectSkills/SkillsHolder/card_1"}
{"frame": 140, "pointer": "down", "x": 540, "y": 1357}
{"frame": 142, "pointer": "up", "x": 540, "y": 1357}
)")
        .string();
}

// The caller must have written settings.json into the directory first, since the run starts from
// it. A failed run is recorded with EXPECT because ASSERT cannot be used in a function that
// returns a value; the callers then check the number of snapshots.
std::vector<engine::Json> Play(const testsupport::ScratchDir& dir) {
    const std::string dumps = (dir / "dumps.jsonl").string();
    EXPECT_EQ(RunGame("--settings " + (dir / "settings.json").string() + " --input " + Script(dir) +
                      " --frames 150 --dump " + dumps + " --dump-every 5"),
              0);
    return GameHarness::ReadDumpFile(dumps);
}

TEST(TutorialRun, AQuitAfterTheMachineGunStepResumesAtTheMainGunStepAtTheNextFireOrder) {
    testsupport::ScratchDir dir;
    dir.Write("settings.json", R"({"tutor": 3})");
    std::vector<engine::Json> dumps = Play(dir);
    // A snapshot every 5 frames over 150 frames gives about 30, so 20 leaves some room and also
    // guarantees that back() has something to return.
    ASSERT_GE(dumps.size(), 20u);
    // Nothing shows until the tap: the earlier steps' moments pass by.
    for (size_t i = 0; i + 1 < dumps.size(); ++i) {
        // The release comes at frame 142, so snapshots from there on may already show the overlay.
        if (dumps[i]["frame"].get<int>() >= 142) break;
        EXPECT_EQ((*FindObject(dumps[i], "Canvas/Tutorial"))["active"], false) << dumps[i]["frame"];
    }
    const engine::Json& last = dumps.back();
    const engine::Json* overlay = FindObject(last, "Canvas/Tutorial");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ((*overlay)["active"], true);
    EXPECT_EQ((*overlay)["components"]["HollowOutMask"]["_target"], "Canvas/Tutorial/t_fire");
    EXPECT_EQ(last["state"]["Tutorial_state"]["tutorLv"], 3);
    // Showing the step does not count as finishing it: the file still holds 3.
    EXPECT_EQ(engine::Json::parse(ReadFile(dir / "settings.json"))["tutor"], 3);
}

TEST(TutorialRun, AFinishedTutorialNeverShowsItsOverlayInALaterRun) {
    testsupport::ScratchDir dir;
    dir.Write("settings.json", R"({"tutor": 5})");
    std::vector<engine::Json> dumps = Play(dir);
    ASSERT_GE(dumps.size(), 20u);
    // Here every snapshot is checked, those after the tap included, because the same fire order
    // must not bring up the overlay.
    for (const engine::Json& d : dumps)
        EXPECT_EQ((*FindObject(d, "Canvas/Tutorial"))["active"], false) << d["frame"];
    EXPECT_EQ(dumps.back()["state"]["GameController"]["isGaming"], true);
    EXPECT_EQ(engine::Json::parse(ReadFile(dir / "settings.json"))["tutor"], 5);
}

}  // namespace
}  // namespace ironlane
