// The autoplay bot's knowledge of the game, as data: the shipped profile against the real scene,
// and the complaints a broken profile gets.
#include "engine/app/BotProfile.h"

#include <gtest/gtest.h>

#include "engine/app/AppError.h"
#include "engine/assets/Resources.h"
#include "support/GameHarness.h"

namespace ironlane {
namespace {

using engine::BotProfile;
using engine::Json;

BotProfile Shipped() {
    return BotProfile::Load((engine::Resources::DefaultAssetsDir() / "autoplay.json").string());
}

// A renamed button or control would leave the bot staring at a screen it cannot read: every path
// the profile names must be in the scene, and every tutorial frame below the overlay.
TEST(BotProfileTest, TheShippedProfileNamesOnlyObjectsOfTheScene) {
    BotProfile p = Shipped();
    GameHarness game;
    for (const std::string* path :
         {&p.start, &p.again, &p.resume, &p.watchForLife, &p.giveUp, &p.cardHolder, &p.backFromCards,
          &p.panel, &p.pad, &p.stick, &p.repair, &p.reloadGauge, &p.heatGauge, &p.healthBar, &p.score,
          &p.lives, &p.tutorialOverlay, &p.player})
        EXPECT_NE(game.Find(*path), nullptr) << *path;
    ASSERT_FALSE(p.tutorialSteps.empty());
    for (const BotProfile::TutorialStep& s : p.tutorialSteps)
        EXPECT_NE(game.Find(p.tutorialOverlay + "/" + s.frame), nullptr) << s.frame;
    // (The containers, the pools' own objects, are made at the first spawn, not by the scene.)
    // Every card picture the game can show has a place in the order of preference.
    for (int i = 1; i <= 11; ++i) {
        const std::string icon = "UI/ico_skill_" + std::to_string(i);
        EXPECT_LT(p.Preference(icon), p.skills.size()) << icon;
    }
    EXPECT_NE(p.good.dodgeShots, p.novice.dodgeShots);
    EXPECT_LT(p.good.reaction, p.novice.reaction);
}

TEST(BotProfileTest, RecognisesThingsByTheStartOfTheirNames) {
    BotProfile p = Shipped();
    ASSERT_NE(p.Recognise("AT_rocket"), nullptr);
    EXPECT_TRUE(p.Recognise("AT_rocket")->flies);
    ASSERT_NE(p.Recognise("UpgradeStation(Clone)"), nullptr);
    EXPECT_TRUE(p.Recognise("UpgradeStation(Clone)")->seek);
    EXPECT_EQ(p.Recognise("Floor_1"), nullptr);
}

TEST(BotProfileTest, ABrokenProfileIsNamedByFileAndKey) {
    const Json good = Json::parse(R"({
      "buttons": {"start": "a", "again": "b", "resume": "c", "watchForLife": "d", "giveUp": "e",
                  "cardHolder": "f", "backFromCards": "g"},
      "controls": {"panel": "p", "pad": "q", "stick": "r", "repair": "s", "reloadGauge": "t", "heatGauge": "u"},
      "hud": {"healthBar": "h", "score": "i", "lives": "j"},
      "tutorial": {"overlay": "o", "steps": [{"frame": "t_move", "do": "steer"}]},
      "world": {"player": "Player", "containers": ["pool"], "things": [{"name": "x", "kind": "y"}]},
      "skills": [{"icon": "UI/a", "name": "A"}],
      "levels": {"good": {}, "novice": {"dodge": false}}
    })");
    EXPECT_NO_THROW(BotProfile::FromJson(good, "p.json"));
    EXPECT_FALSE(BotProfile::FromJson(good, "p.json").novice.dodgeShots) << "follows dodge unless given";

    const std::pair<const char*, const char*> cases[] = {
        {"/buttons/start", "p.json: /buttons/start: missing"},
        {"/controls/pad", "p.json: /controls/pad: missing"},
        {"/tutorial/steps/0/do", "p.json: /tutorial/steps/0/do: expected cards, steer, tap or aim"},
        {"/world/things/0/radius", "p.json: /world/things/0/radius: expected a number"},
        {"/levels/good/skillChoice", "p.json: /levels/good/skillChoice: expected"},
        {"/levels/novice/menuDelay", "p.json: /levels/novice/menuDelay: expected"},
    };
    for (const auto& [pointer, message] : cases) {
        SCOPED_TRACE(pointer);
        Json broken = good;
        const Json::json_pointer at(pointer);
        if (std::string(pointer).find("/do") != std::string::npos)
            broken[at] = "jump";
        else if (std::string(pointer).find("radius") != std::string::npos)
            broken[at] = "wide";
        else if (std::string(pointer).find("skillChoice") != std::string::npos)
            broken[at] = "best";
        else if (std::string(pointer).find("menuDelay") != std::string::npos)
            broken[at] = Json::array({2.0, 1.0});
        else
            broken[at.parent_pointer()].erase(at.back());
        try {
            BotProfile::FromJson(broken, "p.json");
            ADD_FAILURE() << "accepted";
        } catch (const engine::AppError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace ironlane
