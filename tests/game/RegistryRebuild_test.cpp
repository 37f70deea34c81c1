// A registry built again after Close(): every screen and control runs its set-up again, and the
// screens that listen to the rewarded-video service still listen once.
#include <gtest/gtest.h>

#include <string>

#include "engine/ads/RewardedVideoService.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "support/GameHarness.h"
#include "tank/PlayerTankUnit.h"
#include "ui/AD_ExtraLife_state.h"
#include "ui/NowSkill_state.h"
#include "ui/SkillSelect_state.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

TEST(RegistryRebuild, CloseThenInitRunsAllFiveSetUpsAgainAndSubscribesNothingTwice) {
    engine::Log::SetEcho(false);
    GameHarness game;
    game.Step(2);
    GameTools* tools = GameTools::Init();
    auto& ads = engine::RewardedVideoService::global();
    const size_t ended = ads.onVideoEnded.size(), availability = ads.onAvailabilityChanged.size();
    ASSERT_GE(ended, 2u) << "the skill screen and the offer both listen";

    // Undo what four of the set-ups did, on the scene's own objects (the steering pad's is private).
    engine::Text* reroll =
        tools->selectSkills->btn_randSkill->gameObject()->GetComponentInChildren<engine::Text>(true);
    reroll->SetText("x");
    Tutorial_state::tutorLv = engine::SettingsStore::global().GetInt("tutor", 0) + 1;
    tools->aD_ExtraLife_State->txt_title->SetText("x");
    NowSkill_state::onUpdatePlayerNowSkill.Clear();
    AD_ExtraLife_state* offer = tools->aD_ExtraLife_State;
    const size_t watchClicks = offer->btn_ad_life->onClick.size();

    GameTools::Close();
    tools = GameTools::Init();
    EXPECT_EQ(tools->aD_ExtraLife_State, offer);
    EXPECT_EQ(GameTools::Init(), tools);
    EXPECT_EQ(reroll->text(), Const::GetText("btn_randSkill"));
    EXPECT_EQ(Tutorial_state::tutorLv, engine::SettingsStore::global().GetInt("tutor", 0));
    EXPECT_EQ(offer->txt_title->text(), Const::GetText("txt_ad_lifeTips"));
    EXPECT_TRUE(static_cast<bool>(NowSkill_state::onUpdatePlayerNowSkill));
    EXPECT_EQ(ads.onVideoEnded.size(), ended);
    EXPECT_EQ(ads.onAvailabilityChanged.size(), availability);
    EXPECT_EQ(offer->btn_ad_life->onClick.size(), watchClicks);

    // And the offer still grants one tank for one video.
    Tutorial_state::tutorLv = 5;
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
    GameController::init->StopAllTasks();
    game.StepSeconds(2.5);
    PlayerTankUnit::playerLife = 1;
    tools->player->OnHitOthers(1000.0f, 0.0f, nullptr);
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/WatchADExLifeUI/btn_AD_MoreLife"));
    game.StepSeconds(3.2);
    EXPECT_EQ(PlayerTankUnit::playerLife, 1);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Info, "rewardedVideo*** 放完了"), 1u);
}

}  // namespace ironlane
