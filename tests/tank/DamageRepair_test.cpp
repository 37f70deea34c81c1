// The tank's damage, repair and destruction, played through the repair button, the aim stick, the
// steering pad and real contacts where the path matters.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "controls/JoyStickUtil.h"
#include "controls/TouchUtil.h"
#include "engine/app/GameOptions.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/pool/Pools.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "support/GameHarness.h"
#include "tank/MGUnit.h"
#include "tank/PlayerTankParam.h"
#include "tank/PlayerTankUnit.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

using engine::Vector3;

// Fixture that plays the real game through a GameHarness and reads the results from the live tank,
// the shared tools and the scene. A test calls StartGame first, then hurts the tank directly
// through OnHitOthers or by a real contact, and works the controls with PressRepair, Tap, Drag and
// Release. Direct calls take effect at once, while input needs the frames that those helpers step.
class DamageRepairTest : public ::testing::Test {
protected:
    static constexpr const char* kRepair = "Canvas/Game/PlayerCtrl/btn_repair";
    static constexpr const char* kSlider = "Canvas/Game/PlayerCtrl/sld_repairing";
    // A point inside the aim stick's area and the steering pad's middle (1080 × 2340 screen).
    static constexpr float kStickX = 540.0f, kStickY = 1300.0f;
    static constexpr float kPadX = 540.0f, kPadY = 330.0f;

    GameHarness game;

    void SetUp() override { engine::Log::SetEcho(false); }

    // A game on the base values plus `skills`, with no enemies placed: nothing but the test touches
    // the tank.
    void StartGame(const std::vector<Skill>& skills = {}) {
        // Marks the tutorial as done before the game starts, so that none of its steps gets in the
        // way of the clicks below.
        Tutorial_state::tutorLv = 5;
        game.Step(2);
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
        // The controller's tasks stop before the enemies are cleared, so that a task still running
        // cannot add to the field afterwards.
        GameController::init->StopAllTasks();
        GameController::init->ClearAllEnemys();
        PlayerTankUnit* t = Tank();
        // The card clicked above has already changed the tank. The base values go back in first,
        // then the skill list is replaced and applied, so only the skills asked for count. Hit
        // points come last because a skill may have raised max_hp.
        t->TankParamCfg(PlayerTankParam::Init());
        PlayerTankUnit::tankSkills = skills;
        t->SkillCfg();
        t->now_hp = t->max_hp;
        game.StepSeconds(1.5);  // the camera has settled on the driving view
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(PlayerTankUnit::isPlayerAct);
    }

    PlayerTankUnit* Tank() { return GameTools::Init()->player; }
    float Music() { return GameTools::Init()->bgm->volume(); }
    float TimeScale() { return game.scene().time().timeScale(); }
    float Vignette() {
        return game.scene()
            .Find("Main Camera")
            ->GetComponent<engine::PostProcessVolume>()
            ->vignetteIntensity();
    }
    bool SliderShown() { return game.Find(kSlider)->activeSelf(); }
    // Each press takes two frames, one for the pointer going down and one for its release, so four
    // presses advance the game by eight frames.
    void PressRepair(int times) {
        for (int i = 0; i < times; ++i) ASSERT_TRUE(game.ClickAndStep(kRepair)) << "press " << i + 1;
    }
    // Active objects with this name anywhere in the scene.
    int CountActive(const std::string& name) {
        int n = 0;
        // Objects queued for destruction can still be in the scene's list, so they are left out of
        // the count.
        for (engine::GameObject* go : game.scene().allObjects())
            if (go->name() == name && go->activeInHierarchy() && !go->isQueuedForDestroy()) ++n;
        return n;
    }
    // Unlike CountActive, this includes switched-off objects, so an effect is counted whether or
    // not it is showing.
    int CountAll(const std::string& name) {
        int n = 0;
        for (engine::GameObject* go : game.scene().allObjects())
            if (go->name() == name && !go->isQueuedForDestroy()) ++n;
        return n;
    }
    // A frame is stepped between press and release so that the game sees them in separate frames.
    void Tap(float x, float y) {
        game.PointerDown(x, y);
        game.Step();
        game.PointerUp(x, y);
        game.Step();
    }
    // Leaves the pointer down, so that a test can look at the state in mid-drag. The caller ends
    // it with Release at the moved position, x + dx.
    void Drag(float x, float y, float dx) {
        game.PointerDown(x, y);
        game.Step();
        game.PointerMove(x + dx, y);
        game.Step(3);
    }
    void Release(float x, float y) {
        game.PointerUp(x, y);
        game.Step();
    }
};

// One row of the repair test: the skills to start with and the number of taps a full repair then
// needs, which must equal the tank's repTime.
struct RepairCase {
    const char* name;
    std::vector<Skill> skills;
    int taps;
};

class RepairTapsTest : public DamageRepairTest, public ::testing::WithParamInterface<RepairCase> {};

// Makes all taps but the last and checks after each that the repair is running and has healed
// nothing, then makes the last one. With 7 taps the loop covers 1 to 6, and the seventh raises 30
// hit points to 70.
TEST_P(RepairTapsTest, TheLastTapGivesFortyHitPointsAndEndsTheRepair) {
    StartGame(GetParam().skills);
    PlayerTankUnit* t = Tank();
    const int taps = GetParam().taps;
    ASSERT_EQ(t->repTime, float(taps));
    // Low enough that the 40 points gained are not cut off at max_hp, which would hide the real
    // amount.
    t->now_hp = 30.0f;
    Tap(kPadX, kPadY);  // the guns run: a repair press holds them
    ASSERT_TRUE(t->player_MGUnit_R->shooting);

    for (int i = 1; i < taps; ++i) {
        PressRepair(1);
        EXPECT_TRUE(t->repairIng) << i;
        EXPECT_EQ(t->nowRep, float(i));
        EXPECT_EQ(t->nowSpeed, t->rep_speed);
        // While repairing, the tank drives at 30% of its normal speed.
        EXPECT_FLOAT_EQ(t->rep_speed, t->move_speed * 0.3f);
        EXPECT_FLOAT_EQ(Music(), 0.1f);
        EXPECT_TRUE(SliderShown());
        EXPECT_FALSE(t->player_MGUnit_R->shooting);
        EXPECT_EQ(t->now_hp, 30.0f) << "no hit points before the last tap";
    }
    EXPECT_GE(CountActive("au_repair"), 1);
    // The slider shows the share of taps made: 6/7 in the base case, 3/4 with RepareTimeLow.
    EXPECT_FLOAT_EQ(GameTools::Init()->sld_repairing->value(), float(taps - 1) / float(taps));

    PressRepair(1);
    EXPECT_EQ(t->now_hp, 70.0f);
    EXPECT_FALSE(t->repairIng);
    // The tap count returns to zero, so a later repair needs the full number again.
    EXPECT_EQ(t->nowRep, 0.0f);
    EXPECT_EQ(t->nowSpeed, t->move_speed);
    EXPECT_FLOAT_EQ(Music(), 0.5f);
    EXPECT_FALSE(SliderShown());
}

// A repair takes 7 taps on the base values and 4 with RepareTimeLow; the name in each row becomes
// the test's suffix.
INSTANTIATE_TEST_SUITE_P(Taps, RepairTapsTest,
                         ::testing::Values(RepairCase{"Base", {}, 7},
                                           RepairCase{"RepareTimeLow", {Skill::RepareTimeLow}, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamageRepairTest, ARepairPastFullHealthIsCutAtTheEndOfTheFrame) {
    StartGame({Skill::RepareTimeLow});
    PlayerTankUnit* t = Tank();
    // 90 + 40 would be 130, past the base maximum of 100, so the gain has to be cut back.
    t->now_hp = 90.0f;
    game.Step();  // the button opens in the tank's next frame
    // Four taps complete a repair here because the game was started with RepareTimeLow.
    PressRepair(4);
    EXPECT_EQ(t->now_hp, t->max_hp);
    game.Step();
    EXPECT_FALSE(game.Find(kRepair)->GetComponent<engine::Button>()->interactable())
        << "a whole tank has nothing to repair";
}

// Each interruption between presses loses the taps made so far and gives back full speed.
TEST_F(DamageRepairTest, AHitATapAnAimOrASteeringDragBreaksOffTheRepair) {
    StartGame();
    PlayerTankUnit* t = Tank();
    struct Interruption {
        const char* name;
        std::function<void()> act;
        std::function<void()> after;
    };
    // act breaks off the repair, and after lifts the finger where act leaves it down. The two
    // drags need that second step; the contact and the taps are complete in themselves.
    std::vector<Interruption> cases = {
        {"a harmless contact", [&] { t->OnHitOthers(0.0f, 0.0f, nullptr); }, [] {}},
        {"a tap on the pad", [&] { Tap(kPadX, kPadY); }, [] {}},
        {"a tap on the stick", [&] { Tap(kStickX, kStickY); }, [] {}},
        {"an aim", [&] { Drag(kStickX, kStickY, 1.0f); }, [&] { Release(kStickX + 1.0f, kStickY); }},
        {"a steering drag", [&] { Drag(kPadX, kPadY, 80.0f); }, [&] { Release(kPadX + 80.0f, kPadY); }},
    };
    for (const Interruption& c : cases) {
        SCOPED_TRACE(c.name);
        t->now_hp = 20.0f;
        game.StepSeconds(2.5);  // an aim's camera return and the cannon's reload are over
        PressRepair(3);
        ASSERT_TRUE(t->repairIng);
        // Three of the base seven taps, so the repair is under way and cannot have finished by
        // itself.
        ASSERT_EQ(t->nowRep, 3.0f);
        c.act();
        EXPECT_FALSE(t->repairIng);
        EXPECT_EQ(t->nowRep, 0.0f);
        EXPECT_EQ(t->nowSpeed, t->move_speed);
        EXPECT_FLOAT_EQ(Music(), 0.5f);
        EXPECT_FALSE(SliderShown());
        // Runs after the checks, so a drag is judged with the finger still on the screen, not by
        // its release.
        c.after();
        // The next repair starts again from its first tap.
        PressRepair(1);
        // The count is 1 and not 4: the three taps made before the interruption are lost.
        EXPECT_EQ(t->nowRep, 1.0f);
        // Ends the one-tap repair by hand, so that the next case does not begin in the middle of
        // it.
        t->OnRepairDis();
        // A tap on the pad toggles the guns, so a second one is sent only if they are running;
        // tapping regardless would start them instead.
        if (t->player_MGUnit_R->shooting) Tap(kPadX, kPadY);
    }
}

TEST_F(DamageRepairTest, OnlyADamagingContactSoundsAndDarkensTheEdges) {
    StartGame();
    PlayerTankUnit* t = Tank();
    game.StepSeconds(2.5);  // the sounds of the start have ended
    // Taken as a baseline, so the checks below compare against whatever is still playing instead
    // of assuming silence.
    const int sounds = CountActive("au_hitenemy");
    // The first argument is the damage. With 0 there, the 50 in the second causes no sound, no
    // vignette and no loss of hit points.
    t->OnHitOthers(0.0f, 50.0f, nullptr);
    EXPECT_EQ(CountActive("au_hitenemy"), sounds);
    EXPECT_FLOAT_EQ(Vignette(), 0.0f);
    EXPECT_EQ(t->now_hp, t->max_hp);

    t->OnHitOthers(12.5f, 50.0f, nullptr);
    EXPECT_EQ(CountActive("au_hitenemy"), sounds + 1);
    // Read straight after the call with no frame stepped, so this is the vignette's starting
    // strength before it can fade.
    EXPECT_FLOAT_EQ(Vignette(), 0.5f);
    EXPECT_EQ(t->now_hp, t->max_hp - 12.5f);
}

TEST_F(DamageRepairTest, RammingABarrierHurtsThroughTheContactRule) {
    StartGame();
    PlayerTankUnit* t = Tank();
    // The barrier stands 6 units ahead on z, the way the tank drives, so the tank runs into it
    // within the second stepped below. The damage then comes from a real contact, not from a
    // direct call to OnHitOthers.
    engine::GameObject* barrier = engine::Pools::Get("pool")->Spawn(
        "Prefab/en_Anti-tank_barrier", t->transform()->position() + Vector3{0, 0, 6},
        engine::Quaternion::identity());
    ASSERT_NE(barrier, nullptr);
    game.StepSeconds(1.0);
    // Only the direction is checked, as the exact loss depends on the contact.
    EXPECT_LT(t->now_hp, t->max_hp);
    EXPECT_GT(Vignette(), 0.0f);
}

// The balance report counts losses by what destroyed the tank: a hit that leaves it standing
// names nothing, the one that destroys it names the object that touched it.
TEST_F(DamageRepairTest, TheTankRemembersWhatDestroyedItLast) {
    StartGame();
    PlayerTankUnit* t = Tank();
    const int lives = PlayerTankUnit::playerLife;
    // Called twice: the first contact leaves the tank standing, the second destroys it. The
    // position is read anew on each call because the tank has driven on in between.
    auto ram = [&] {
        engine::GameObject* barrier = engine::Pools::Get("pool")->Spawn(
            "Prefab/en_Anti-tank_barrier", t->transform()->position() + Vector3{0, 0, 6},
            engine::Quaternion::identity());
        ASSERT_NE(barrier, nullptr);
        game.StepSeconds(1.0);
    };
    ram();
    ASSERT_LT(t->now_hp, t->max_hp);
    EXPECT_EQ(PlayerTankUnit::lastKilledBy, "") << "still standing";
    // With a single point left, the same kind of contact that the tank survived before now
    // destroys it.
    t->now_hp = 1.0f;
    ram();
    EXPECT_EQ(PlayerTankUnit::playerLife, lives - 1);
    EXPECT_EQ(PlayerTankUnit::lastKilledBy, "en_Anti-tank_barrier");
}

// What every destruction does before it decides between the next tank, the offer and the end.
void ExpectDestroyed(PlayerTankUnit* t, float timeScale, float music) {
    // Time scale and music are passed in because this is a free function without access to the
    // fixture's readers. Callers use it right after the hit, before stepping a frame, so
    // everything checked here must happen within the hit itself.
    EXPECT_FALSE(PlayerTankUnit::isPlayerAct);
    EXPECT_EQ(timeScale, 1.0f);
    EXPECT_FALSE(t->hud->activeSelf());
    EXPECT_EQ(t->nowSpeed, 0.0f);
    EXPECT_FALSE(t->self_col->enabled());
    // The tank drives toward +z, so a local z of -20 puts the mesh 20 units behind the tank's own
    // position.
    EXPECT_EQ(t->tanke_mash->localPosition(), (Vector3{0.0f, 0.3f, -20.0f}));
    EXPECT_FALSE(t->player_MGUnit_R->shooting);
    EXPECT_FALSE(JoyStickUtil::isdraging);
    EXPECT_EQ(GameTools::Init()->touchUtil->raw_turn_dir, 0.0f);
    EXPECT_EQ(t->img_cannonCursor->alpha(), 0.0f);
    EXPECT_FLOAT_EQ(music, 0.1f);
}

TEST_F(DamageRepairTest, ALossWithLivesLeftTakesAnIconAndTheNextTankDrivesIn) {
    StartGame();
    PlayerTankUnit* t = Tank();
    ASSERT_EQ(PlayerTankUnit::playerLife, 2);
    const int explosions = CountAll("BigExplosionEffect");
    Tap(kPadX, kPadY);  // the guns run
    // Guns firing and a steering drag held down give the destruction something to stop; without
    // them the checks on shooting and raw_turn_dir would pass trivially.
    Drag(kPadX, kPadY, 120.0f);
    ASSERT_NE(GameTools::Init()->touchUtil->raw_turn_dir, 0.0f);
    t->OnHitOthers(t->now_hp + 5.0f, 0.0f, nullptr);
    ExpectDestroyed(t, TimeScale(), Music());
    // One of the two lives is gone, while playerExtraLife stays at 1: the offer is not used up as
    // long as a tank is left.
    EXPECT_EQ(PlayerTankUnit::playerLife, 1);
    EXPECT_EQ(PlayerTankUnit::playerExtraLife, 1);
    EXPECT_EQ(CountAll("BigExplosionEffect"), explosions + 1);
    EXPECT_GE(CountActive("au_exp"), 1);
    EXPECT_FALSE(game.Find("Canvas/UI/WatchADExLifeUI")->activeSelf());
    // The finger stayed down during the checks above, so it was the destruction that zeroed the
    // steering, not the release.
    Release(kPadX + 120.0f, kPadY);

    // The icon goes (1.6 s), then the replacement drives in (2 s) and takes over.
    game.StepSeconds(1.7);
    // Icons go from the end of the row: with one life left, lifes[1] is hidden and lifes[0]
    // remains.
    EXPECT_FALSE(t->lifes[1]->gameObject()->activeSelf());
    EXPECT_TRUE(t->lifes[0]->gameObject()->activeSelf());
    EXPECT_FALSE(PlayerTankUnit::isPlayerAct);
    // 1.7 + 2.1 = 3.8 s since the loss, just past the 1.6 + 2 s that the two stages take.
    game.StepSeconds(2.1);
    EXPECT_TRUE(PlayerTankUnit::isPlayerAct);
    EXPECT_EQ(t->now_hp, t->max_hp);
    EXPECT_TRUE(t->self_col->enabled());
    EXPECT_EQ(t->nowSpeed, t->move_speed);
    EXPECT_FLOAT_EQ(Music(), 0.5f);
    EXPECT_TRUE(GameController::isGaming);
}

TEST_F(DamageRepairTest, TheLastTankOpensTheOfferOnceThenTheGameEnds) {
    StartGame();
    PlayerTankUnit* t = Tank();
    // Goes straight to the last tank, so the next loss brings the count to 0 and leads to the
    // offer instead of a drive-in.
    PlayerTankUnit::playerLife = 1;
    t->OnHitOthers(500.0f, 0.0f, nullptr);
    ExpectDestroyed(t, TimeScale(), Music());
    EXPECT_EQ(PlayerTankUnit::playerLife, 0);
    // Opening the offer uses it up, which is why the second loss below ends the game.
    EXPECT_EQ(PlayerTankUnit::playerExtraLife, 0);
    EXPECT_TRUE(game.Find("Canvas/UI/WatchADExLifeUI")->activeSelf());
    EXPECT_FALSE(game.Find("Canvas/UI/GamerOverUI")->activeSelf());
    EXPECT_TRUE(GameController::isGaming);

    // No offer left: the game-over event.
    game.Find("Canvas/UI/WatchADExLifeUI")->SetActive(false);
    // Puts back what the first destruction took, namely the life, the collider and some hit
    // points, so that a second loss can happen. playerExtraLife is left at 0 on purpose.
    PlayerTankUnit::playerLife = 1;
    t->self_col->SetEnabled(true);
    t->now_hp = 10.0f;
    t->OnHitOthers(10.0f, 0.0f, nullptr);  // exactly 0 left is a loss too
    EXPECT_FALSE(game.Find("Canvas/UI/WatchADExLifeUI")->activeSelf());
    EXPECT_TRUE(game.Find("Canvas/UI/GamerOverUI")->activeSelf());
    EXPECT_FALSE(GameController::isGaming);
}

TEST_F(DamageRepairTest, ADestructionDuringASlowedAimPutsTimeBackToNormal) {
    StartGame();
    PlayerTankUnit* t = Tank();
    // Aiming with the stick slows the game to a fifth of its speed, and the drag keeps the finger
    // down through the destruction.
    Drag(kStickX, kStickY, 1.0f);
    ASSERT_TRUE(JoyStickUtil::isdraging);
    ASSERT_FLOAT_EQ(TimeScale(), 0.2f);
    // Damage equal to the remaining hit points brings them to exactly 0, which is enough to
    // destroy the tank.
    t->OnHitOthers(t->now_hp, 0.0f, nullptr);
    ExpectDestroyed(t, TimeScale(), Music());
    game.Step(10);  // the finger is still down: the stick no longer slows the world
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    Release(kStickX + 1.0f, kStickY);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
}

}  // namespace ironlane

namespace ironlane {

// Leaving for the title while a loss plays out: the drive-in does not hand control back on the
// title, and a new game started at once keeps all its icons.
TEST_F(DamageRepairTest, LeavingDuringALossStopsItsIconRemovalAndDriveIn) {
    StartGame();
    PlayerTankUnit* t = Tank();
    engine::Transform* row = GameTools::Init()->img_playerLifeHolder->transform();
    // Noted before any loss, as the value that the life row must return to when the player leaves
    // partway through the icon's removal.
    const float rowY = row->position().y;
    auto loseAndLeave = [&] {
        t->OnHitOthers(500.0f, 0.0f, nullptr);
        // Five frames are about 0.08 s, so the player leaves early in the 1.6 s icon removal.
        game.Step(5);
        ASSERT_TRUE(game.ClickAndStep("Canvas/Game/PlayerCtrl/btn_pause"));
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/PauseBtns/btn_backMain"));
        EXPECT_FLOAT_EQ(row->position().y, rowY);
        EXPECT_EQ(row->localScale(), Vector3::one());
    };

    loseAndLeave();
    // Longer than the 3.6 s of icon removal and drive-in together, so a sequence still running
    // would have handed control back by now.
    game.StepSeconds(4.0);
    EXPECT_FALSE(PlayerTankUnit::isPlayerAct);
    EXPECT_FALSE(t->hud->activeSelf());

    StartGame();
    loseAndLeave();
    // A short wait, so the new game begins before the old icon removal would have finished. The 2
    // s stepped after the start then run past that moment, when a leftover task would take an icon
    // from the new game.
    game.StepSeconds(0.3);
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
    game.StepSeconds(2.0);
    int shown = 0;
    // Counts the icons still switched on, which must match the lives of the new game.
    for (engine::Image* icon : t->lifes) shown += icon->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, PlayerTankUnit::playerLife);
    EXPECT_FLOAT_EQ(row->position().y, rowY);
}

// The developer option of soak runs: hits land as ever, but none destroys the tank.
TEST_F(DamageRepairTest, AnImmortalDeveloperTankTakesItsHitsButIsNeverDestroyed) {
    // Changes a copy of the current options and installs it before the game starts, leaving the
    // other settings as the harness made them.
    engine::GameOptions options = engine::GameOptions::current();
    options.devImmortal = true;
    engine::GameOptions::SetCurrent(options);
    StartGame();
    PlayerTankUnit* t = Tank();
    t->OnHitOthers(30.0f, 0.0f, nullptr);
    EXPECT_EQ(t->now_hp, t->max_hp - 30.0f) << "an ordinary hit is as ever";
    // Each hit is twice max_hp, so any one of them would destroy an ordinary tank; repeating it
    // shows that the protection is not used up.
    for (int i = 0; i < 3; ++i) t->OnHitOthers(t->max_hp * 2.0f, 0.0f, nullptr);
    // Time enough for a whole loss sequence of 3.6 s to show itself, had one been started.
    game.StepSeconds(4.0);
    EXPECT_GT(t->now_hp, 0.0f);
    EXPECT_EQ(PlayerTankUnit::playerLife, 2);
    EXPECT_TRUE(PlayerTankUnit::isPlayerAct);
    EXPECT_TRUE(GameController::isGaming);
    EXPECT_EQ(CountAll("BigExplosionEffect"), 0);
    // The current options are set through a static call and do not belong to this fixture, so the
    // flag is switched off again before the test ends.
    options.devImmortal = false;
    engine::GameOptions::SetCurrent(options);
}

}  // namespace ironlane
