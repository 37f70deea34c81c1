// The extra-life offer after the last tank is lost, against each fill of the rewarded-video provider.
#include <gtest/gtest.h>

#include <string>

#include "camera/CamFlower.h"
#include "engine/ads/RewardedVideoService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Text.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "support/GameHarness.h"
#include "tank/PlayerTankUnit.h"
#include "ui/AD_ExtraLife_state.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

namespace {
constexpr const char* kOffer = "Canvas/UI/WatchADExLifeUI";
constexpr const char* kWatch = "Canvas/UI/WatchADExLifeUI/btn_AD_MoreLife";
constexpr const char* kGiveUp = "Canvas/UI/WatchADExLifeUI/btn_back";
constexpr const char* kGame = "Canvas/Game";
constexpr const char* kOver = "Canvas/UI/GamerOverUI";
// Compared whole with the text of the popup, so it has to match to the letter.
constexpr const char* kLoading = "Oops! seems the Ads are still loading";

// The fill picks how the video provider behaves in a test: "ready" plays a video, "never" has none
// to offer, "fail" has one that does not show.
GameHarness::Config WithFill(const char* fill) {
    GameHarness::Config c;
    c.adsFill = fill;
    return c;
}
}  // namespace

class ExtraLifeTest : public ::testing::Test {
protected:
    // The fill goes in through the constructor because the harness is a member and is built before
    // SetUp runs. The default argument lets plain TEST_F cases use the class as it is.
    explicit ExtraLifeTest(const char* fill = "ready") : game(WithFill(fill)) {}

    GameHarness game;

    void SetUp() override {
        engine::Log::SetEcho(false);
        // A static, so it is set anew for each test, and before the first frames run. At this
        // level the tutorial's overlay does not catch the presses on the buttons.
        Tutorial_state::tutorLv = 5;
        game.Step(2);
    }
    // A game on its way, with nothing placed ahead that could hit the tank unasked.
    void StartGame(bool quiet = true) {
        // A failed ASSERT leaves only this helper; the test that called it carries on with its
        // next line.
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
        // Has to come after the card is taken, since that press is what starts the game.
        if (quiet) {
            GameController::init->StopAllTasks();
            GameController::init->ClearAllEnemys();
        }
        game.StepSeconds(2.5);  // the camera has settled and the provider has a video
    }
    PlayerTankUnit* Tank() { return GameTools::Init()->player; }
    AD_ExtraLife_state* Offer() { return GameTools::Init()->aD_ExtraLife_State; }
    // One point more than the health left, so the hit exceeds it however damaged the tank already
    // is.
    void LoseTank() { Tank()->OnHitOthers(Tank()->now_hp + 1.0f, 0.0f, nullptr); }
    // The last tank lost: the offer opens.
    void LoseLastTank() {
        // Set to 1 so that a single loss is the last one, whatever number of lives the game began
        // with.
        PlayerTankUnit::playerLife = 1;
        LoseTank();
        ASSERT_TRUE(Shown(kOffer));
    }
    // Looks at the whole chain of parents, so a screen under a hidden parent is not shown. A path
    // that finds nothing also reads as not shown.
    bool Shown(const std::string& path) {
        engine::GameObject* go = game.Find(path);
        return go && go->activeInHierarchy();
    }
    void Click(const std::string& path) { ASSERT_TRUE(game.ClickAndStep(path)) << path; }
    float Music() { return GameTools::Init()->bgm->volume(); }
    float TimeScale() { return game.scene().time().timeScale(); }
    // Returns the text of the first live popup, or an empty string when there is none. Popups
    // already queued for destruction are skipped, since they can still be in the scene's list.
    std::string PopText() {
        for (engine::GameObject* go : game.scene().allObjects())
            if (go->name() == "MsgPop" && go->activeInHierarchy() && !go->isQueuedForDestroy())
                if (auto* t = go->GetComponentInChildren<engine::Text>(true)) return t->text();
        return "";
    }
    // Counts the active direct children of the pool whose names begin with "en_"; rfind with
    // position 0 matches only at the start. Without a pool object the count is 0.
    int ActiveEnemies() {
        int n = 0;
        engine::GameObject* holder = game.Find("pool");
        if (!holder) return 0;
        for (engine::Transform* t : holder->transform()->children())
            if (t->gameObject()->activeSelf() && t->name().rfind("en_", 0) == 0) ++n;
        return n;
    }
};

class ExtraLifeNoVideoTest : public ExtraLifeTest {
protected:
    ExtraLifeNoVideoTest() : ExtraLifeTest("never") {}
};

class ExtraLifeFailingVideoTest : public ExtraLifeTest {
protected:
    ExtraLifeFailingVideoTest() : ExtraLifeTest("fail") {}
};

TEST_F(ExtraLifeTest, TheScreenIsSetUpHiddenAndItsWatchButtonPulsesForEver) {
    AD_ExtraLife_state* offer = Offer();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(Shown(kOffer));
    EXPECT_EQ(offer->txt_title->text(), Const::GetText("txt_ad_lifeTips"));
    // The screen is hidden at this point, so the search has to include inactive children.
    EXPECT_EQ(offer->btn_ad_life->gameObject()->GetComponentInChildren<engine::Text>(true)->text(),
              Const::GetText("btn_ad_life"));
    EXPECT_EQ(offer->btn_giveUp->gameObject()->GetComponentInChildren<engine::Text>(true)->text(),
              Const::GetText("btn_giveUp"));
    // Linear, back and forth over 1 s, hidden or not.
    engine::Transform* watch = offer->btn_ad_life->transform();
    game.StepSeconds(0.5);
    // Half of a 1 s run from 1 to 1.2 is about 1.1; the margin leaves room for the frames already
    // stepped in SetUp.
    EXPECT_GT(watch->localScale().x, 1.05f);
    EXPECT_LT(watch->localScale().x, 1.15f);
    game.StepSeconds(3.0);
    // After more runs the phase is not pinned down, only that the scale stays within its two ends.
    EXPECT_GE(watch->localScale().x, 1.0f);
    EXPECT_LE(watch->localScale().x, 1.2f + 1e-4f);
}

TEST_F(ExtraLifeTest, TheLastLossOpensTheOfferAndTheGameRunsOnBehindIt) {
    // The spawners are left running here, so that the count of enemies further down says something
    // about them.
    StartGame(false);
    const double before = game.scene().time().time();
    LoseLastTank();
    EXPECT_EQ(PlayerTankUnit::playerLife, 0);
    // Opening the offer already uses up the game's one extra life, whether or not the video is
    // watched afterwards.
    EXPECT_EQ(PlayerTankUnit::playerExtraLife, 0);
    EXPECT_FALSE(Shown(kGame));
    EXPECT_FLOAT_EQ(Music(), 0.1f);
    // The title opens from nothing over 0.4 s.
    AD_ExtraLife_state* offer = Offer();
    // Only x starts from nothing; y and z keep their full scale throughout.
    EXPECT_EQ(offer->ad_title->transform()->localScale(), (engine::Vector3{0, 1, 1}));
    EXPECT_EQ(offer->ad_title->alpha(), 0.0f);
    game.StepSeconds(0.2);
    EXPECT_GT(offer->ad_title->transform()->localScale().x, 0.2f);
    EXPECT_LT(offer->ad_title->alpha(), 1.0f);
    game.StepSeconds(0.25);
    EXPECT_EQ(offer->ad_title->transform()->localScale(), engine::Vector3::one());
    EXPECT_FLOAT_EQ(offer->ad_title->alpha(), 1.0f);
    game.StepSeconds(0.6);
    EXPECT_NEAR(GameTools::Init()->camFlower->fieldOfView(), 72.0f, 0.01f) << "back on the driving view";

    // No pause: time runs at full speed, the game goes on, the spawners place nothing.
    const int enemies = ActiveEnemies();
    game.StepSeconds(5.0);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    // The steps add up to 0.2 + 0.25 + 0.6 + 5.0 = 6.05 s. A paused or slowed clock would fall
    // short of that.
    EXPECT_NEAR(game.scene().time().time() - before, 6.05, 0.1);
    EXPECT_TRUE(GameController::isGaming);
    // Enemies may drop out during the wait, so the count may fall but must not grow.
    EXPECT_LE(ActiveEnemies(), enemies);
    EXPECT_TRUE(Shown(kOffer));
}

// Once per game: the granted tank, lost in turn, ends the game; the next game has its offer again.
TEST_F(ExtraLifeTest, AWatchedVideoGivesExactlyOneTankThatDrivesInAndNoSecondOffer) {
    StartGame();
    LoseLastTank();
    Click(kWatch);
    // Notes what the running video is for. The end of the video grants the tank on the strength of
    // it, and it is empty again afterwards.
    EXPECT_EQ(GameController::adStr, "life");
    EXPECT_TRUE(Shown(kOffer)) << "the video plays over the open offer";
    PlayerTankUnit::playerLife = 4;  // whatever the lives were, the grant makes them 1
    game.StepSeconds(3.2);           // the video plays to its end
    EXPECT_EQ(PlayerTankUnit::playerLife, 1);
    EXPECT_FALSE(Shown(kOffer));
    EXPECT_TRUE(Shown(kGame));
    EXPECT_EQ(GameController::adStr, "");
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Info, "rewardedVideo*** 放完了"), 1u);
    game.StepSeconds(2.1);  // the drive-in
    PlayerTankUnit* t = Tank();
    EXPECT_TRUE(PlayerTankUnit::isPlayerAct);
    EXPECT_NEAR(t->tanke_mash->localPosition().z, 0.0f, 1e-4f);
    EXPECT_EQ(t->now_hp, t->max_hp);
    EXPECT_EQ(t->nowSpeed, t->move_speed);

    // The granted tank was the only life and the extra life is spent, so this loss goes straight
    // to the game-over screen.
    LoseTank();
    EXPECT_FALSE(Shown(kOffer));
    EXPECT_TRUE(Shown(kOver));
    EXPECT_FALSE(GameController::isGaming);

    Click("Canvas/UI/GamerOverUI/btns/btn_againe");
    Click("Canvas/UI/SelectSkills/SkillsHolder/card_1");
    // Starting another game has set the extra life back to 1, which is what allows a new offer.
    EXPECT_EQ(PlayerTankUnit::playerExtraLife, 1);
}

TEST_F(ExtraLifeTest, GivingUpDuringTheTitlesOpeningEndsTheGameAtOnce) {
    StartGame();
    LoseLastTank();
    // The title takes 0.4 s to open, so the press lands while it is still moving.
    game.StepSeconds(0.1);
    Click(kGiveUp);
    EXPECT_FALSE(Shown(kOffer));
    EXPECT_TRUE(Shown(kOver));
    EXPECT_FALSE(GameController::isGaming);
    EXPECT_FALSE(game.Find("Player")->activeSelf());
}

TEST_F(ExtraLifeTest, GivingUpWhileTheVideoPlaysGrantsNothingWhenItEnds) {
    StartGame();
    LoseLastTank();
    Click(kWatch);
    game.StepSeconds(1.0);
    Click(kGiveUp);
    ASSERT_TRUE(Shown(kOver));
    // That makes 5.5 s since the press on watch, more than the 3.2 s and 2.1 s the watched case
    // allows for the video and the drive-in.
    game.StepSeconds(4.5);  // the video ends, then a drive-in would have ended
    EXPECT_EQ(PlayerTankUnit::playerLife, 0);
    EXPECT_FALSE(PlayerTankUnit::isPlayerAct);
    EXPECT_FALSE(Shown(kGame));
    EXPECT_TRUE(Shown(kOver));
    EXPECT_EQ(GameController::adStr, "");
}

TEST_F(ExtraLifeTest, AnAvailabilityEventOfFalseStillOpensTheWatchButton) {
    engine::Button* watch = Offer()->btn_ad_life;
    // Switched off first, so that finding it on afterwards can only come from the event.
    watch->SetInteractable(false);
    engine::RewardedVideoService::global().onAvailabilityChanged.Invoke(false);
    EXPECT_TRUE(watch->interactable());
}

TEST_F(ExtraLifeTest, AVideoEndedForSomethingElseGrantsNoTank) {
    StartGame();
    LoseLastTank();
    // An empty purpose stands for a video that was not started from this offer. The end event is
    // then raised by hand, so no video has to play.
    GameController::adStr = "";
    engine::RewardedVideoService::global().onVideoEnded.Invoke("rewardedVideo");
    game.Step(2);
    EXPECT_EQ(PlayerTankUnit::playerLife, 0);
    EXPECT_TRUE(Shown(kOffer));
    EXPECT_FALSE(Shown(kGame));
}

TEST_F(ExtraLifeNoVideoTest, NoVideoReadySaysSoForTwoSecondsAndTheOfferStays) {
    StartGame();
    LoseLastTank();
    Click(kWatch);
    EXPECT_EQ(PopText(), kLoading);
    // With no video to wait for, no purpose may stay behind, or a later video's end could grant a
    // tank.
    EXPECT_EQ(GameController::adStr, "");
    game.StepSeconds(1.5);
    EXPECT_EQ(PopText(), kLoading);
    // 1.5 + 1.2 = 2.7 s, past the 2.5 s at which the popup is gone.
    game.StepSeconds(1.2);  // shown 2 s, faded and gone half a second later
    EXPECT_EQ(PopText(), "");
    EXPECT_TRUE(Shown(kOffer));
    EXPECT_EQ(PlayerTankUnit::playerLife, 0);
    Click(kGiveUp);
    EXPECT_TRUE(Shown(kOver));
}

TEST_F(ExtraLifeFailingVideoTest, AVideoThatFailsToShowIsOnlyLoggedAndTheOfferStaysOpen) {
    StartGame();
    LoseLastTank();
    Click(kWatch);
    game.StepSeconds(4.0);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Info, "*** 播放失败"), 1u);
    EXPECT_TRUE(Shown(kOffer));
    EXPECT_EQ(PlayerTankUnit::playerLife, 0);
    // A failed video neither ends the game nor closes the offer; the player can still try again or
    // give up.
    EXPECT_TRUE(GameController::isGaming);
    Click(kWatch);  // the player may try again
    game.Step(2);
    // The count runs on through the test, so 2 means that the second press caused exactly one more
    // failure.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Info, "*** 播放失败"), 2u);
    EXPECT_TRUE(Shown(kOffer));
}

}  // namespace ironlane
