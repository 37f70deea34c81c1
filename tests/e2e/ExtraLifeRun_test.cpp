// The game binary left alone after the start: it loses its tanks on the barriers, the next tank
// drives in once, and the extra-life offer opens. Then each answer to the offer, with each fill of
// the rewarded-video provider.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "GameBinary.h"
#include "support/GameHarness.h"

namespace ironlane {
namespace {

using e2e::ScratchDir;

constexpr const char* kOffer = "Canvas/UI/WatchADExLifeUI";
constexpr const char* kWatch = "Canvas/UI/WatchADExLifeUI/btn_AD_MoreLife";
constexpr const char* kGiveUp = "Canvas/UI/WatchADExLifeUI/btn_back";

// One snapshot of the dump, reduced to what the offer is about.
struct Snap {
    int64_t frame = 0;
    double timeScale = 0;
    bool isGaming = false, isPlayerAct = false, offer = false, inGame = false, gameOver = false;
    int playerLife = 0, playerExtraLife = 0;
    std::vector<std::string> log;
};

bool Active(const engine::Json& dump, const std::string& path) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path) return o["active"].get<bool>();
    return false;
}

// Runs the binary on `clicks` (frame, path) after a start and a skill taken, and reads the dumps.
std::vector<Snap> RunGame(const std::string& name, const std::vector<std::pair<int64_t, std::string>>& clicks,
                          const std::string& args) {
    const ScratchDir dir("ironlane-e2e");
    const std::string script = (dir / (name + ".jsonl")).string(), dump = (dir / (name + ".json")).string();
    // The player has finished the tutorial: its overlay would cover the offer's buttons.
    const std::string settings = (dir / (name + ".settings.json")).string();
    std::ofstream(settings) << R"({"tutor": 5})";
    {
        std::ofstream s(script);
        s << R"({"screen": [1080, 2340], "seed": 7})"
          << "\n"
          << R"({"frame": 10, "click": "Canvas/UI/MainBtns/btn_startGame"})"
          << "\n"
          << R"({"frame": 30, "click": "Canvas/UI/SelectSkills/SkillsHolder/card_1"})"
          << "\n";
        for (const auto& [frame, path] : clicks)
            s << R"({"frame": )" << frame << R"(, "click": ")" << path << "\"}\n";
    }
    const std::string cmd = std::string(IRONLANE_BINARY_DIR) + "/ironlane --headless --settings " + settings +
                            " --input " + script + " --dump " + dump + " --dump-every 60 " + args +
                            " 2>/dev/null";
    std::vector<Snap> out;
    if (std::system(cmd.c_str()) != 0) return out;
    for (const engine::Json& d : GameHarness::ReadDumpFile(dump)) {
        Snap s;
        s.frame = d["frame"];
        s.timeScale = d["timeScale"];
        s.isGaming = d["state"]["GameController"]["isGaming"];
        s.isPlayerAct = d["state"]["PlayerTankUnit"]["isPlayerAct"];
        s.playerLife = d["state"]["PlayerTankUnit"]["playerLife"];
        s.playerExtraLife = d["state"]["PlayerTankUnit"]["playerExtraLife"];
        s.offer = Active(d, kOffer);
        s.inGame = Active(d, "Canvas/Game");
        s.gameOver = Active(d, "Canvas/UI/GamerOverUI");
        for (const auto& line : d["log"]) s.log.push_back(line);
        out.push_back(std::move(s));
    }
    return out;
}

size_t LogCount(const Snap& s, const std::string& fragment) {
    size_t n = 0;
    for (const std::string& line : s.log) n += line.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

// The first snapshot with the offer shown.
std::optional<Snap> OfferOpened(const std::vector<Snap>& run) {
    for (const Snap& s : run)
        if (s.offer) return s;
    return std::nullopt;
}

class ExtraLifeRun : public ::testing::Test {
protected:
    // The do-nothing run, up to the offer; its frame is where the later runs answer it.
    void SetUp() override {
        idle = RunGame("idle", {}, "--seconds 90");
        ASSERT_FALSE(idle.empty());
        std::optional<Snap> open = OfferOpened(idle);
        ASSERT_TRUE(open) << "left alone, the tanks are lost within 90 s";
        offerFrame = open->frame;
    }
    std::vector<Snap> idle;
    int64_t offerFrame = 0;
};

TEST_F(ExtraLifeRun, LeftAloneTheLastLossOpensTheOfferAfterOneDriveIn) {
    const Snap& last = idle.back();
    EXPECT_TRUE(last.offer);
    EXPECT_FALSE(last.inGame);
    EXPECT_EQ(last.playerLife, 0);
    EXPECT_EQ(last.playerExtraLife, 0);
    EXPECT_EQ(last.timeScale, 1.0);
    EXPECT_TRUE(last.isGaming) << "the offer does not end or pause the game";
    EXPECT_FALSE(last.gameOver);
    EXPECT_EQ(LogCount(last, "去掉生命图标"), 1u) << "one life icon went";
    // On the way: the second tank took over once, between the two losses.
    bool waited = false, droveIn = false;
    for (const Snap& s : idle) {
        if (s.playerLife == 1 && !s.isPlayerAct) waited = true;
        if (waited && s.playerLife == 1 && s.isPlayerAct) droveIn = true;
    }
    EXPECT_TRUE(droveIn);
}

TEST_F(ExtraLifeRun, GivingUpShowsTheGameOverScreen) {
    std::vector<Snap> run =
        RunGame("giveup", {{offerFrame + 30, kGiveUp}}, "--frames " + std::to_string(offerFrame + 90));
    ASSERT_FALSE(run.empty());
    const Snap& last = run.back();
    EXPECT_TRUE(last.gameOver);
    EXPECT_FALSE(last.offer);
    EXPECT_FALSE(last.isGaming);
}

TEST_F(ExtraLifeRun, AWatchedVideoGivesOneTankThatDrivesInAndItsLossEndsTheGame) {
    std::vector<Snap> run =
        RunGame("watch", {{offerFrame + 30, kWatch}}, "--frames " + std::to_string(offerFrame + 3600));
    ASSERT_FALSE(run.empty());
    int64_t granted = -1, over = -1;
    for (const Snap& s : run) {
        if (granted < 0 && s.frame > offerFrame && s.playerLife == 1 && s.isPlayerAct) granted = s.frame;
        if (over < 0 && s.gameOver) over = s.frame;
    }
    ASSERT_GT(granted, 0) << "the granted tank drove in and took over";
    ASSERT_GT(over, granted) << "left alone, the granted tank is lost too";
    for (const Snap& s : run) {
        if (s.frame < granted) continue;
        EXPECT_FALSE(s.offer) << "no second offer, frame " << s.frame;
        if (s.frame < over) {
            EXPECT_LE(s.playerLife, 1) << "exactly one tank, frame " << s.frame;
        }
    }
    EXPECT_FALSE(run.back().isGaming);
    EXPECT_EQ(LogCount(run.back(), "rewardedVideo*** 放完了"), 1u) << "one video, heard once by the offer";
}

TEST_F(ExtraLifeRun, NoVideoEverReadyKeepsTheOfferOpenWithTheLoadingMessage) {
    std::vector<Snap> run = RunGame("never", {{offerFrame + 30, kWatch}},
                                    "--ads never --frames " + std::to_string(offerFrame + 630));
    ASSERT_FALSE(run.empty());
    const Snap& last = run.back();
    EXPECT_TRUE(last.offer);
    EXPECT_FALSE(last.gameOver);
    EXPECT_EQ(last.playerLife, 0);
    EXPECT_EQ(LogCount(last, "Oops! seems the Ads are still loading"), 1u);
}

}  // namespace
}  // namespace ironlane
