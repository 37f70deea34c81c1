// The take-all offer of the skill screen against each fill of the rewarded-video provider.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/GameController.h"
#include "support/GameHarness.h"
#include "ui/NowSkill_state.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

namespace {
GameHarness::Config WithFill(const char* fill) {
    GameHarness::Config c;
    c.adsFill = fill;
    return c;
}
}  // namespace

TEST(RewardedVideo, AWatchedVideoGivesEveryOfferedSkillAndStartsTheGameOnce) {
    GameHarness game(WithFill("ready"));
    Tutorial_state::tutorLv = 5;  // the tutorial's first step would cover the take-all button
    game.Step(2);
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    game.StepSeconds(2.5);  // the provider loads a video
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/btn_ADgetAll"));
    EXPECT_EQ(GameController::adStr, "skill");
    EXPECT_FALSE(GameController::isGaming);
    game.StepSeconds(3.5);  // the video plays to its end
    EXPECT_TRUE(GameController::isGaming);
    EXPECT_EQ(NowSkill_state::now_skills.size(), 3u);
    EXPECT_EQ(GameController::adStr, "");
}

TEST(RewardedVideo, NoVideoReadySaysSoAndTheOfferStays) {
    GameHarness game(WithFill("never"));
    Tutorial_state::tutorLv = 5;  // the tutorial's first step would cover the take-all button
    game.Step(2);
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    game.StepSeconds(2.5);
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/btn_ADgetAll"));
    game.Step(2);
    EXPECT_FALSE(GameController::isGaming);
    EXPECT_EQ(GameController::adStr, "");
    EXPECT_TRUE(game.Find("Canvas/UI/SelectSkills")->activeSelf());
    bool popped = false;
    for (engine::GameObject* go : game.scene().allObjects())
        popped = popped || (go->name() == "MsgPop" && go->activeInHierarchy());
    EXPECT_TRUE(popped);
}

TEST(RewardedVideo, AVideoThatFailsToShowIsOnlyLogged) {
    GameHarness game(WithFill("fail"));
    Tutorial_state::tutorLv = 5;  // the tutorial's first step would cover the take-all button
    game.Step(2);
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    game.StepSeconds(2.5);
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/btn_ADgetAll"));
    game.StepSeconds(4.0);
    EXPECT_FALSE(GameController::isGaming);
    EXPECT_TRUE(game.Find("Canvas/UI/SelectSkills")->activeSelf());
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Info, "*** 播放失败"), 1u);
}

}  // namespace ironlane
