// The autoplay bot driving the real game binary: whole games played through the touch controls,
// the two levels of skill, and runs that repeat exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "GameBinary.h"
#include "support/GameHarness.h"

namespace ironlane {
namespace {

using e2e::ReadFile;
using e2e::RunGame;
using e2e::ScratchDir;

std::vector<engine::Json> ReadLines(const std::string& path) {
    return GameHarness::ReadDumpFile(path);
}

// One game of a play log: from the first drive to the game-over screen (or the end of the run).
struct Game {
    double start = -1.0, end = -1.0;
    int level = 1;
};

std::vector<Game> Games(const std::vector<engine::Json>& log) {
    std::vector<Game> games;
    Game g;
    for (const engine::Json& l : log) {
        if (l.contains("state") && g.start >= 0.0 && l["state"]["GameController"]["isGaming"] == true)
            g.level = std::max(g.level, l["state"]["GameController"]["gameLevel"].get<int>());
        if (!l.contains("event") || l["event"] != "screen") continue;
        if (l["screen"] == "playing" && g.start < 0.0) g.start = l["gameTime"];
        if (l["screen"] == "gameOver" && g.start >= 0.0) {
            g.end = l["gameTime"];
            games.push_back(g);
            g = Game{};
        }
    }
    if (g.start >= 0.0) games.push_back(g);
    return games;
}

TEST(AutoplayRun, PlaysThroughTheTutorialToGameOverAndStartsAgain) {
    const ScratchDir dir("ironlane-e2e");
    const std::string log = (dir / "autoplay.jsonl").string();
    ASSERT_EQ(RunGame("--autoplay=novice --seed 2 --seconds 150 --autoplay-log " + log), 0);
    const std::vector<engine::Json> lines = ReadLines(log);
    ASSERT_FALSE(lines.empty());

    // The order of screens a player goes through, and a skill taken on the cards.
    std::vector<std::string> screens;
    bool took = false, aimed = false, startedAgain = false, overSeen = false;
    for (const engine::Json& l : lines) {
        if (!l.contains("event")) continue;
        if (l["event"] == "screen") {
            screens.push_back(l["screen"]);
            if (l["screen"] == "gameOver") overSeen = true;
            if (overSeen && l["screen"] == "cards" && l["beforeGame"] == true) startedAgain = true;
        }
        if (l["event"] == "take") took = true;
        if (l["event"] == "aim") aimed = true;
    }
    ASSERT_GE(screens.size(), 3u);
    EXPECT_EQ(screens[0], "title");
    EXPECT_EQ(screens[1], "cards");
    EXPECT_EQ(screens[2], "playing");
    EXPECT_TRUE(took);
    EXPECT_TRUE(aimed);
    EXPECT_TRUE(overSeen) << "a novice left alone for 150 s loses";
    EXPECT_TRUE(startedAgain) << "the game-over screen's again button leads to a fresh skill choice";

    // What the game itself says: the skill reached the tank, shells and bullets scored beyond the
    // point per 2 s of driving, and the tutorial's five steps were done through its overlay.
    const engine::Json* best = nullptr;
    for (const engine::Json& l : lines)
        if (l.contains("state") &&
            (!best || l["state"]["GameController"]["score"] > (*best)["state"]["GameController"]["score"]))
            best = &l;
    ASSERT_NE(best, nullptr);
    EXPECT_GT((*best)["state"]["GameController"]["score"].get<int>(), 100);
    EXPECT_FALSE((*best)["state"]["NowSkill_state"]["now_skills"].empty());
    EXPECT_EQ(lines.back()["state"]["Tutorial_state"]["tutorLv"], 5);
    EXPECT_FALSE(lines.back()["state"]["PlayerTankUnit"]["lastKilledBy"].get<std::string>().empty());
    // A second game runs at the end.
    EXPECT_GE(Games(lines).size(), 2u);
}

TEST(AutoplayRun, AGoodPlayerOutlastsANoviceAndClimbsHigher) {
    const ScratchDir dir("ironlane-e2e");
    for (int seed : {3, 4}) {
        SCOPED_TRACE(seed);
        std::vector<Game> first;
        for (const char* level : {"good", "novice"}) {
            const std::string log = (dir / (std::string(level) + ".jsonl")).string();
            // The novice's first game is over long before the good player's passes level 3.
            const std::string seconds = std::string(level) == "good" ? "150" : "120";
            ASSERT_EQ(RunGame(std::string("--autoplay=") + level + " --seed " + std::to_string(seed) +
                              " --seconds " + seconds + " --autoplay-log " + log),
                      0);
            std::vector<Game> games = Games(ReadLines(log));
            ASSERT_FALSE(games.empty()) << level;
            first.push_back(games.front());
        }
        const Game& good = first[0];
        const Game& novice = first[1];
        ASSERT_GT(novice.end, 0.0) << "the novice's first game ends";
        const double goodTime = (good.end > 0.0 ? good.end : 150.0) - good.start;
        EXPECT_GT(goodTime, 2.0 * (novice.end - novice.start));
        EXPECT_GE(good.level, 3);
        EXPECT_GT(good.level, novice.level);
        EXPECT_LE(novice.level, 2);
    }
}

TEST(AutoplayRun, TheSameSeedPlaysTheSameGameAndItsRecordingReplaysIt) {
    const ScratchDir dir("ironlane-e2e");
    const std::string a = (dir / "auto_a.json").string(), b = (dir / "auto_b.json").string(),
                      c = (dir / "auto_c.json").string();
    const std::string rec = (dir / "auto_rec.jsonl").string();
    const std::string run = "--seed 9 --seconds 40 ";
    ASSERT_EQ(RunGame("--autoplay " + run + "--dump " + a + " --record " + rec), 0);
    ASSERT_EQ(RunGame("--autoplay " + run + "--dump " + b), 0);
    ASSERT_EQ(RunGame("--input " + rec + " --seconds 40 --dump " + c), 0);
    const std::string dumpA = ReadFile(a);
    ASSERT_FALSE(dumpA.empty());
    EXPECT_EQ(dumpA, ReadFile(b)) << "the bot draws from its own seeded generator";
    EXPECT_EQ(dumpA, ReadFile(c)) << "the bot's presses, drags and releases are all it did";
    // A steering hold let go where it was pressed would toggle the machine guns: every press on
    // the pad (its rectangle on the 1080 × 2340 screen) ends at least 10 pixels from where it began.
    int pressesOnThePad = 0;
    engine::Json down;
    for (const engine::Json& l : ReadLines(rec)) {
        if (!l.contains("pointer")) continue;
        if (l["pointer"] == "down") down = l;
        if (l["pointer"] != "up" || down.is_null()) continue;
        const float x = down["x"], y = down["y"];
        if (x >= 200.0f && x <= 880.0f && y >= 215.0f && y <= 445.0f) {
            ++pressesOnThePad;
            EXPECT_GE(std::hypot(float(l["x"]) - x, float(l["y"]) - y), 10.0f) << "frame " << l["frame"];
        }
    }
    EXPECT_GT(pressesOnThePad, 3);
}

}  // namespace
}  // namespace ironlane
