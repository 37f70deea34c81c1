// The current-skills bar: each skill taken flies from its card to the next slot of the row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "support/GameHarness.h"
#include "ui/NowSkill_state.h"
#include "ui/Tutorial_state.h"

namespace ironlane {
namespace {

constexpr const char* kTemplate = "Canvas/Game/PlayerHUD/NowSkillHolder/img_skill";
constexpr const char* kCard1 = "Canvas/UI/SelectSkills/SkillsHolder/card_1";

engine::RectTransform* Rect(engine::GameObject* go) {
    return dynamic_cast<engine::RectTransform*>(go->transform());
}

// Where slot i lies: the template's place moved right by i icon widths plus i gaps of 20, in
// reference pixels scaled to the screen's width.
engine::Vector3 Slot(GameHarness& game, int i, float widthCoefficient) {
    engine::GameObject* tpl = game.Find(kTemplate);
    return tpl->transform()->position() +
           engine::Vector3{static_cast<float>(i) * (20.0f + Rect(tpl)->rect().width) * widthCoefficient, 0,
                           0};
}

// The icon of a skill in the game's skill list.
std::string IconOf(Skill skill) {
    for (const PlayerTankSkill& s : GameController::playerTankSkills)
        if (s.skill == skill) return s.spr_skill;
    return "";
}

void ExpectNear(engine::Vector3 a, engine::Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 0.05f) << what;
    EXPECT_NEAR(a.y, b.y, 0.05f) << what;
}

TEST(NowSkillBar, TheFirstSkillsIconFliesFromItsCardToTheFirstSlotInOneSecond) {
    GameHarness game;
    game.Step(2);
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    engine::GameObject* card = game.Find(kCard1);
    const engine::Vector3 cardPos = card->transform()->position();
    ASSERT_TRUE(game.Click(kCard1));
    game.Step(1);  // the press
    ASSERT_TRUE(NowSkill_state::skills.empty());
    game.Step(1);  // the release takes the skill
    ASSERT_EQ(NowSkill_state::skills.size(), 1u);
    engine::GameObject* icon = NowSkill_state::skills[0].get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->transform()->parent(), game.Find("Canvas/Game/PlayerHUD/NowSkillHolder")->transform());
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_FALSE(game.Find(kTemplate)->activeSelf()) << "the template stays hidden";
    // It starts over the card, as large as the card, with the skill's icon.
    EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite(), IconOf(NowSkill_state::now_skills[0]));
    EXPECT_LT((icon->transform()->position() - cardPos).magnitude(), 60.0f) << "near the card still";
    EXPECT_GT(Rect(icon)->size().x, 200.0f) << "card-sized still";

    game.StepSeconds(0.9);
    EXPECT_GT((icon->transform()->position() - Slot(game, 0, 1.0f)).magnitude(), 1.0f) << "not there yet";
    game.StepSeconds(0.1);
    ExpectNear(icon->transform()->position(), Slot(game, 0, 1.0f), "the first slot after one second");
    EXPECT_EQ(Rect(icon)->size(), GameTools::Init()->nowSkill_State->img_skillSize);
    EXPECT_EQ(Rect(icon)->size(), Rect(game.Find(kTemplate))->size());
}

// The take-all video sends the three offered skills at once, in card order, on a half-size screen
// (the gaps scale with the screen's width).
TEST(NowSkillBar, ThreeSkillsAtOnceFlyToThreeConsecutiveSlotsAndAResetEmptiesTheRow) {
    GameHarness::Config cfg;
    cfg.screenWidth = 540;
    cfg.screenHeight = 1170;
    cfg.adsFill = "ready";
    GameHarness game(cfg);
    Tutorial_state::tutorLv = 5;  // the tutorial's first step would cover the take-all button
    game.Step(2);
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    game.StepSeconds(2.5);
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/btn_ADgetAll"));
    game.StepSeconds(3.5);
    ASSERT_TRUE(GameController::isGaming);
    ASSERT_EQ(NowSkill_state::skills.size(), 3u);
    game.StepSeconds(1.0);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* icon = NowSkill_state::skills[static_cast<size_t>(i)].get();
        ASSERT_NE(icon, nullptr);
        ExpectNear(icon->transform()->position(), Slot(game, i, 0.5f), "slot i");
        EXPECT_EQ(icon->GetComponent<engine::Image>()->sprite(),
                  IconOf(NowSkill_state::now_skills[static_cast<size_t>(i)]))
            << i;
    }

    std::vector<engine::GameObject*> was;
    was.reserve(NowSkill_state::skills.size());
    for (const auto& h : NowSkill_state::skills) was.push_back(h.get());
    NowSkill_state::ResetSkills();
    EXPECT_TRUE(NowSkill_state::skills.empty());
    EXPECT_TRUE(NowSkill_state::now_skills.empty());
    for (engine::GameObject* go : was) EXPECT_TRUE(go->isQueuedForDestroy());
    EXPECT_EQ(GameTools::Init()->nowSkill_State->NextSkill_imgPos(), Slot(game, 0, 0.5f));
}

}  // namespace
}  // namespace ironlane

namespace ironlane {
namespace {

// The row has no limit and does not wrap: the twelfth icon lies eleven slots to the right, past
// the bar's own rectangle.
TEST(NowSkillBar, TheRowHasNoLimitAndNoWrapping) {
    GameHarness game;
    game.Step(2);
    auto* card = dynamic_cast<engine::RectTransform*>(game.Find(kCard1)->transform());
    const PlayerTankSkill& s = GameController::playerTankSkills[static_cast<size_t>(Skill::OneMoreLife)];
    for (int i = 0; i < 12; ++i) NowSkill_state::onUpdatePlayerNowSkill.Invoke(s, card);
    game.StepSeconds(1.0);
    ASSERT_EQ(NowSkill_state::skills.size(), 12u);
    ASSERT_EQ(NowSkill_state::now_skills, std::vector<Skill>(12, Skill::OneMoreLife));
    engine::GameObject* last = NowSkill_state::skills.back().get();
    ExpectNear(last->transform()->position(), Slot(game, 11, 1.0f), "the twelfth slot");
    EXPECT_GT(last->transform()->position().x,
              Rect(game.Find("Canvas/Game/PlayerHUD/NowSkillHolder"))->worldRect().xMax());
}

}  // namespace
}  // namespace ironlane
