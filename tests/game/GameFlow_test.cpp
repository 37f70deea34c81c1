// The screens of a game and the buttons that move between them.
#include "FlowFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/GameTools.h"
#include "ui/NowSkill_state.h"

namespace ironlane {

namespace {
// Scene paths of the screens. Each test checks the ones that should be hidden as well as the one
// that should be open, so a screen left open behind another is noticed.
const char* kTitle = "Canvas/UI/MainBtns";
const char* kSkills = "Canvas/UI/SelectSkills";
const char* kGame = "Canvas/Game";
const char* kPause = "Canvas/UI/PauseBtns";
const char* kOver = "Canvas/UI/GamerOverUI";
const char* kSound = "Canvas/UI/Sound&Music";
}  // namespace

TEST_F(FlowTest, TitleShowsItsButtonsAndTranslatedLabels) {
    EXPECT_TRUE(Shown(kTitle));
    EXPECT_TRUE(Shown(kSound));
    EXPECT_FALSE(Shown(kGame));
    EXPECT_FALSE(Shown(kSkills));
    EXPECT_FALSE(Shown(kPause));
    EXPECT_FALSE(Shown(kOver));
    // Labels and title picture are compared with their Chinese versions, so these checks hold only
    // while the harness runs the game in that language.
    EXPECT_EQ(game.Field("Canvas/UI/MainBtns/btn_startGame/Text", "Text", "text"), "开始");
    EXPECT_EQ(game.Field("Canvas/Game/PlayerHUD/img_score/Score", "Text", "text"), "得分");
    EXPECT_EQ(game.Field("Canvas/UI/GamerOverUI/AllScore", "Text", "text"), "得分");
    EXPECT_EQ(game.Field("Canvas/UI/MainBtns/img_title", "Image", "sprite"), "UI/title_CN");
    EXPECT_FALSE(GameController::isGaming);
}

TEST_F(FlowTest, StartOpensTheSkillChoiceAndASkillStartsTheGame) {
    Click("Canvas/UI/MainBtns/btn_startGame");
    EXPECT_TRUE(Shown(kSkills));
    EXPECT_FALSE(Shown(kTitle));
    EXPECT_FALSE(Shown(kSound));
    EXPECT_TRUE(Shown("Canvas/UI/SelectSkills/btn_back"));  // no game runs yet
    // Before a skill is taken nothing is placed and nothing scores.
    game.StepSeconds(5.0);
    EXPECT_FALSE(GameController::isGaming);
    EXPECT_EQ(GameController::score, 0);
    // Barriers are what a running game places ahead after a few seconds, so none after 5 s shows
    // that the spawners wait for the skill.
    EXPECT_EQ(Spawned("en_Anti-tank_barrier"), 0);

    Click("Canvas/UI/SelectSkills/SkillsHolder/card_2");
    EXPECT_TRUE(GameController::isGaming);
    EXPECT_TRUE(PlayerTankUnit::isPlayerAct);
    EXPECT_TRUE(Shown(kGame));
    EXPECT_FALSE(Shown(kSkills));
    // The list is static; a size of exactly 1 also shows that nothing was carried over from an
    // earlier game.
    EXPECT_EQ(NowSkill_state::now_skills.size(), 1u);  // owned, and handed to the tank
}

TEST_F(FlowTest, PauseResumeAndBackToTitle) {
    StartGame();
    game.StepSeconds(1.0);
    Click("Canvas/Game/PlayerCtrl/btn_pause");
    EXPECT_TRUE(Shown(kPause));
    EXPECT_TRUE(Shown(kSound));
    EXPECT_FALSE(Shown(kGame));
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(GameTools::Init()->bgm->volume(), 0.0f);
    // Read after the pause has taken hold, so any difference later is movement during the pause.
    float z = game.Find("Player")->transform()->position().z;
    game.Step(60);
    // The 60 frames do run, but at time scale 0 they add no game time, so the position can be
    // compared exactly.
    EXPECT_EQ(game.Find("Player")->transform()->position().z, z);  // the world stands still

    Click("Canvas/UI/PauseBtns/btn_resume");
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(Shown(kGame));
    EXPECT_FALSE(Shown(kPause));
    EXPECT_FALSE(Shown(kSound));
    // The pause had turned the music down to 0; resuming brings it back to its playing level of
    // 0.5.
    EXPECT_FLOAT_EQ(GameTools::Init()->bgm->volume(), 0.5f);

    // A pause during slow motion, then back to the title: normal time again.
    game.scene().time().SetTimeScale(0.2f);
    Click("Canvas/Game/PlayerCtrl/btn_pause");
    Click("Canvas/UI/PauseBtns/btn_backMain");
    // Neither the pause's 0 nor the slow motion's 0.2 may survive on the title, or the next game
    // would start with it.
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_TRUE(Shown(kTitle));
    EXPECT_FALSE(GameController::isGaming);
    // Leaving for the title clears the score at once, whereas the game-over screen keeps it on
    // display.
    EXPECT_EQ(GameController::score, 0);
    EXPECT_EQ(game.Find("pool") ? Spawned("en_Anti-tank_barrier") : 0, 0);
}

TEST_F(FlowTest, GameOverCountsTheScoreUpAndPlayAgainClearsThePool) {
    StartGame();
    game.StepSeconds(6.0);  // barriers are placed ahead
    EXPECT_GT(Spawned("en_Anti-tank_barrier"), 0);
    GameController::AddScroe(40);
    // Read back from the game and not assumed to be 40, since the drive before it may have scored
    // too.
    int finalScore = GameController::score;
    // Raised directly, which ends the game without losing a tank and so without the extra-life
    // offer coming in between.
    GameController::onGameOverEvent.Invoke();
    game.Step(1);
    EXPECT_TRUE(Shown(kOver));
    EXPECT_FALSE(Shown(kGame));
    EXPECT_FALSE(game.Find("Player")->activeSelf());
    EXPECT_FALSE(GameController::isGaming);
    EXPECT_FALSE(GameTools::Init()->bgm->enabled());
    // Counting up: scrambled digits while it runs, the score once 1 s has passed.
    game.StepSeconds(0.5);
    std::string midway = game.Field("Canvas/UI/GamerOverUI/AllScore/Text", "Text", "text");
    // The digits are scrambled while counting, so only their number can be checked: a score of 40
    // would show two.
    EXPECT_EQ(midway.size(), std::to_string(finalScore).size());
    // 0.5 + 0.6 = 1.1 s, just past the 1 s that the count takes.
    game.StepSeconds(0.6);
    EXPECT_EQ(game.Field("Canvas/UI/GamerOverUI/AllScore/Text", "Text", "text"), std::to_string(finalScore));
    EXPECT_EQ(GameController::score, finalScore);  // kept until the next game or title

    Click("Canvas/UI/GamerOverUI/btns/btn_againe");
    // Playing again empties the pool before the skill choice opens, so nothing from the last game
    // stands in the way of the next.
    EXPECT_EQ(Spawned("en_Anti-tank_barrier"), 0);
    EXPECT_EQ(Spawned("en_ATGUN"), 0);
    EXPECT_TRUE(Shown(kSkills));
    EXPECT_FALSE(Shown(kOver));
    EXPECT_TRUE(Shown("Canvas/UI/SelectSkills/btn_back"));  // a choice before a game
    // Game over had switched the player object off; it has to be on again before a skill is taken.
    EXPECT_TRUE(game.Find("Player")->activeSelf());

    Click("Canvas/UI/SelectSkills/SkillsHolder/card_3");
    EXPECT_TRUE(GameController::isGaming);
    // The score kept for the game-over screen is back at 0 once the new game runs.
    EXPECT_EQ(GameController::score, 0);
}

TEST_F(FlowTest, GameOverBackButtonReturnsToTheTitle) {
    StartGame();
    GameController::onGameOverEvent.Invoke();
    game.Step(1);
    Click("Canvas/UI/GamerOverUI/btns/btn_back");
    EXPECT_TRUE(Shown(kTitle));
    EXPECT_FALSE(Shown(kOver));
    // Game over switches off both the player object and the music source. The way back to the
    // title has to undo both, as the play-again button is not pressed here.
    EXPECT_TRUE(game.Find("Player")->activeSelf());
    EXPECT_TRUE(GameTools::Init()->bgm->enabled());
}

TEST_F(FlowTest, SkillScreenBackButtonReturnsToTheTitle) {
    Click("Canvas/UI/MainBtns/btn_startGame");
    // No game has started yet, so going back only has to swap the screens and show the sound
    // buttons again.
    Click("Canvas/UI/SelectSkills/btn_back");
    EXPECT_TRUE(Shown(kTitle));
    EXPECT_TRUE(Shown(kSound));
    EXPECT_FALSE(Shown(kSkills));
}

}  // namespace ironlane
