// The first-run tutorial in the real scene, played through pointer events only.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/app/MonkeyPlayer.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "support/GameHarness.h"
#include "tank/PlayerTankUnit.h"
#include "ui/HollowOutMask.h"
#include "ui/Tutorial_state.h"

namespace ironlane {
namespace {

constexpr const char* kOverlay = "Canvas/Tutorial";
// Points on a 1080 × 2340 screen: the steering pad's middle, the open screen where taps and aims
// start, the repair button and the pause button.
constexpr float kPadX = 540, kPadY = 330;
constexpr float kOpenX = 540, kOpenY = 1357;

class TutorialTest : public ::testing::Test {
protected:
    GameHarness game;
    Tutorial_state* tutorial = nullptr;

    void SetUp() override {
        game.Step(2);
        tutorial = GameTools::Init()->tutorial_State;
        ASSERT_NE(tutorial, nullptr);
    }
    bool OverlayShown() { return game.Find(kOverlay)->activeSelf(); }
    engine::RectTransform* HoleTarget() { return tutorial->outMask->_target; }
    engine::RectTransform* Frame(const char* name) {
        return dynamic_cast<engine::RectTransform*>(
            game.Find(std::string(kOverlay) + "/" + name)->transform());
    }
    engine::GameObject* Hand() { return game.Find(std::string(kOverlay) + "/img_hand"); }
    // What the overlay shows: its hole's frame, its text and where, and the hand's clip.
    // The hole follows its frame from the overlay's next frame on.
    void ExpectStep(const char* frame, const char* textKey, engine::Vector3 textPos, const char* clip) {
        ASSERT_TRUE(OverlayShown()) << frame;
        EXPECT_EQ(HoleTarget(), Frame(frame));
        game.Step(1);
        EXPECT_TRUE(tutorial->outMask->HasHole()) << frame;
        EXPECT_EQ(tutorial->txt_tutor->text(), Const::GetText(textKey));
        EXPECT_EQ(tutorial->txt_tutor->transform()->localPosition(), textPos) << frame;
        EXPECT_TRUE(tutorial->twn_txt.IsActive()) << "the frame pulses";
        for (engine::Image* img : tutorial->t_imgs)
            EXPECT_EQ(img->gameObject()->activeSelf(), img->rectTransform() == Frame(frame))
                << "only its frame shows";
        if (!clip) {
            EXPECT_FALSE(Hand()->activeSelf()) << frame;
        } else {
            EXPECT_TRUE(Hand()->activeSelf()) << frame;
            EXPECT_TRUE(tutorial->anim_hand->IsPlaying(clip)) << clip;
        }
    }
    void ExpectDone(int lv) {
        EXPECT_FALSE(OverlayShown()) << lv;
        EXPECT_EQ(Tutorial_state::tutorLv, lv);
        EXPECT_EQ(engine::SettingsStore::global().GetInt("tutor", -1), lv) << "stored at every step";
    }
    engine::GameObject* HitAt(float x, float y) {
        return game.scene().Service<engine::EventSystem>().Raycast({x, y}).gameObject;
    }
    // Whether a player could tap the button at this path now (shown, interactable, on top).
    bool Reachable(const std::string& path) {
        for (engine::Selectable* s : engine::MonkeyPlayer::ReachableButtons(game.scene()))
            if (s->gameObject()->path() == path) return true;
        return false;
    }
    // A tutorial game at step 1, its overlay on.
    void StartAtStepOne() {
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
        game.StepSeconds(1.1);
        ASSERT_TRUE(OverlayShown());
    }
    void LoseLastTank() {
        PlayerTankUnit* tank = GameTools::Init()->player;
        PlayerTankUnit::playerLife = 1;
        tank->OnHitOthers(tank->now_hp + 1.0f, 0.0f, nullptr);
        game.StepSeconds(2.0);
    }
};

TEST_F(TutorialTest, AFreshInstallWalksThroughTheFiveStepsOverTheirControls) {
    EXPECT_EQ(Tutorial_state::tutorLv, 0);
    EXPECT_FALSE(OverlayShown());
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    ExpectStep("t_skill", "Tutor_skill", {0, -110, 0}, nullptr);

    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
    ASSERT_TRUE(GameController::isGaming);
    ExpectDone(1);
    EXPECT_EQ(GameTools::Init()->player->now_hp, 80.0f) << "the tutorial's game starts damaged";
    game.StepSeconds(1.1);  // the camera arrives at the driving view
    ExpectStep("t_move", "Tutor_turn", {0, -516, 0}, "tutor_1");

    // Steering (a still press and release on the pad would be a tap, which fires the guns too).
    game.PointerDown(kPadX, kPadY);
    game.Step(1);
    ExpectDone(2);
    game.PointerMove(kPadX + 80, kPadY);
    game.Step(1);
    game.PointerUp(kPadX + 80, kPadY);
    game.Step(1);
    ExpectStep("t_shoot", "Tutor_mgShoot", {0, 176, 0}, "tutor_2");

    // A tap in the open: the guns' fire order completes step 2 and shows step 3 at once.
    game.PointerDown(kOpenX, kOpenY);
    game.Step(1);
    game.PointerUp(kOpenX, kOpenY);
    game.Step(1);
    EXPECT_EQ(Tutorial_state::tutorLv, 3);
    EXPECT_EQ(engine::SettingsStore::global().GetInt("tutor", -1), 3);
    ExpectStep("t_fire", "Tutor_connanShoot", {0, 176, 0}, "tutor_3");

    // An aim: a drag from the open screen completes step 3; its release fires the main gun.
    game.PointerDown(kOpenX, kOpenY);
    game.Step(1);
    game.PointerMove(kOpenX, kOpenY - 60);
    game.Step(1);
    ExpectDone(4);
    game.PointerUp(kOpenX, kOpenY - 60);
    game.Step(1);
    ExpectStep("t_repair", "Tutor_repair", {0, -83, 0}, "tutor_4");

    // The repair button inside the hole: one repair step finishes the tutorial.
    ASSERT_TRUE(game.ClickAndStep("Canvas/Game/PlayerCtrl/btn_repair"));
    ExpectDone(5);
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Info, "tutor 5"), 1u) << "the step is logged";
}

TEST_F(TutorialTest, WithTheOverlayOnOnlyTheHoleLetsPressesThrough) {
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
    game.StepSeconds(1.1);
    ASSERT_TRUE(OverlayShown());
    engine::GameObject* overlay = game.Find(kOverlay);
    EXPECT_EQ(HitAt(kPadX, kPadY), game.Find("Canvas/Game/PlayerCtrl/TouchUtil")) << "inside the hole";
    EXPECT_EQ(HitAt(kOpenX, kOpenY), overlay) << "the aim stick's area is covered";
    engine::Vector3 pause = game.Find("Canvas/Game/PlayerCtrl/btn_pause")->transform()->position();
    EXPECT_EQ(HitAt(pause.x, pause.y), overlay);

    // A tap outside the hole reaches no control: the guns stay off and time runs on.
    game.PointerDown(kOpenX, kOpenY);
    game.Step(1);
    game.PointerUp(kOpenX, kOpenY);
    game.Step(1);
    EXPECT_EQ(Tutorial_state::tutorLv, 1);
    ASSERT_TRUE(game.ClickAndStep("Canvas/Game/PlayerCtrl/btn_pause"));
    EXPECT_EQ(game.scene().time().timeScale(), 1.0f) << "the pause button was covered";
    EXPECT_TRUE(OverlayShown());
}

// The overlay covers everything but its hole: left on over the screens that follow a lost game it
// would leave the player no button to press.
TEST_F(TutorialTest, ALostGameTakesTheOverlayOffItsScreensAndTheStepComesBack) {
    StartAtStepOne();
    LoseLastTank();
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Reachable("Canvas/UI/WatchADExLifeUI/btn_back")) << "the offer's give-up button";
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/WatchADExLifeUI/btn_back"));
    game.StepSeconds(1.0);
    EXPECT_TRUE(Reachable("Canvas/UI/GamerOverUI/btns/btn_againe"));
    EXPECT_TRUE(Reachable("Canvas/UI/GamerOverUI/btns/btn_back"));
    EXPECT_EQ(Tutorial_state::tutorLv, 1) << "the step was not done";

    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/GamerOverUI/btns/btn_againe"));
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
    game.StepSeconds(1.1);
    ExpectStep("t_move", "Tutor_turn", {0, -516, 0}, "tutor_1");

    // With no extra life to offer the game-over screen comes at once.
    PlayerTankUnit::playerExtraLife = 0;
    LoseLastTank();
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(Reachable("Canvas/UI/GamerOverUI/btns/btn_againe"));
}

// A pause that lands in the frame the camera arrives at the driving view: the step that arrival
// shows must not cover the pause screen, or the game could never be resumed.
TEST_F(TutorialTest, APauseAsTheCameraArrivesLeavesThePauseScreenOpen) {
    int pausedAtArrival = 0;
    for (int frames = 50; frames <= 64; ++frames) {
        GameHarness run;
        run.Step(2);
        ASSERT_TRUE(run.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
        ASSERT_TRUE(run.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
        run.Step(frames);
        const bool shownBefore = run.Find(kOverlay)->activeSelf();
        ASSERT_TRUE(run.ClickAndStep("Canvas/Game/PlayerCtrl/btn_pause")) << frames;
        run.Step(30);
        if (shownBefore || run.scene().time().timeScale() != 0.0f) continue;  // the button was covered
        ++pausedAtArrival;
        bool resumable = false;
        for (engine::Selectable* b : engine::MonkeyPlayer::ReachableButtons(run.scene()))
            resumable = resumable || b->gameObject()->path() == "Canvas/UI/PauseBtns/btn_resume";
        EXPECT_TRUE(resumable) << "paused " << frames << " frames into the camera's move";
        EXPECT_EQ(Tutorial_state::tutorLv, 1);
    }
    EXPECT_GT(pausedAtArrival, 5);
}

TEST_F(TutorialTest, AFinishedTutorialNeverShowsItsOverlayAndTheTankStartsWhole) {
    Tutorial_state::tutorLv = 5;
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    EXPECT_FALSE(OverlayShown());
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
    game.StepSeconds(1.5);
    EXPECT_FALSE(OverlayShown());
    PlayerTankUnit* tank = GameTools::Init()->player;
    EXPECT_EQ(tank->now_hp, tank->max_hp);
    for (int lv = 0; lv < 5; ++lv) {
        tutorial->SetState(lv, {});
        tutorial->HideState(lv);
    }
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Tutorial_state::tutorLv, 5);
}

TEST_F(TutorialTest, CallsForAnyStepButTheCurrentOneAreIgnored) {
    tutorial->SetState(1, {});
    tutorial->HideState(1);
    tutorial->SetState(-1, {});
    tutorial->SetState(7, {});
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Tutorial_state::tutorLv, 0);
    EXPECT_FALSE(engine::SettingsStore::global().HasKey("tutor"));
    tutorial->SetState(0, {0, -110, 0});
    EXPECT_TRUE(OverlayShown());
    tutorial->HideState(3);
    EXPECT_TRUE(OverlayShown());
    tutorial->HideState(0);
    ExpectDone(1);
}

// The overlay's mesh: a frame around the hole, or the whole rectangle when there is none.
TEST_F(TutorialTest, TheMaskIsAFrameAroundItsHoleAndWholeWithoutOne) {
    tutorial->SetState(0, {});
    HollowOutMask* mask = tutorial->outMask;
    engine::RectTransform* self = mask->rectTransform();
    engine::Rect r = self->rect();

    engine::CustomMeshGraphic::Mesh framed;
    mask->SetTarget(Frame("t_skill"));
    mask->PopulateMesh(framed);
    ASSERT_EQ(framed.vertices.size(), 8u);
    ASSERT_EQ(framed.indices.size(), 24u);
    // The outer corners from the rectangle and its pivot, then the hole's corners.
    EXPECT_EQ(framed.vertices[0].position, (engine::Vector2{r.x, r.y + r.height}));
    EXPECT_EQ(framed.vertices[2].position, (engine::Vector2{r.x + r.width, r.y}));
    engine::Vector3 lo = self->InverseTransformPoint(engine::Vector3(Frame("t_skill")->worldCorners()[0]));
    EXPECT_NEAR(framed.vertices[7].position.x, lo.x, 0.01f);
    EXPECT_NEAR(framed.vertices[7].position.y, lo.y, 0.01f);
    const uint32_t order[] = {4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6, 6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4};
    for (size_t i = 0; i < 24; ++i) EXPECT_EQ(framed.indices[i], order[i]) << i;
    for (const auto& v : framed.vertices) EXPECT_EQ(v.color, mask->color());

    // An element of zero size at the overlay's middle gives no hole: the whole overlay is filled
    // and every point hits it.
    engine::GameObject* dot = game.scene().CreateGameObject("dot");
    auto* dotRect = engine::RectTransform::Ensure(dot);
    dot->transform()->SetParent(self, false);
    dotRect->SetSizeDelta({0, 0});
    dotRect->SetAnchoredPosition({0, 0});
    mask->SetTarget(dotRect);
    EXPECT_FALSE(mask->HasHole());
    engine::CustomMeshGraphic::Mesh whole;
    mask->PopulateMesh(whole);
    EXPECT_EQ(whole.vertices.size(), 4u);
    EXPECT_EQ(whole.indices.size(), 6u);

    mask->SetTarget(nullptr);
    EXPECT_FALSE(mask->HasHole());
    EXPECT_TRUE(mask->IsRaycastLocationValid({kPadX, kPadY}));
}

}  // namespace
}  // namespace ironlane
