// The tank's game: lives and their icons, the station stop, driving, steering and the display.
#include <cmath>

#include "controls/TouchUtil.h"
#include "engine/core/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "tank/MGUnit.h"
#include "tests/units/CombatFixture.h"
#include "ui/NowSkill_state.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

using engine::Vector3;

// Checks the tank's rules mostly by calling its methods and setting its fields directly, then
// stepping frames and reading the result. Tests that need driving or the game's screens first
// start a game through the real buttons; the others work on a tank that stands still. Lives,
// control, owned skills, tutorial level and score are static and shared by the whole program, so
// tests set them beforehand or compare with a value read earlier.
class TankLifeTest : public CombatTest {
protected:
    void Click(const std::string& path) { ASSERT_TRUE(game.ClickAndStep(path)) << path; }
    // Takes the first card whatever its skill is, so a test starting this way has to allow for
    // what the card may change, such as an extra life or a second gun.
    void StartGame() {
        Click("Canvas/UI/MainBtns/btn_startGame");
        Click("Canvas/UI/SelectSkills/SkillsHolder/card_1");
    }
    // Counts each icon's own switch, so an icon counts even while a parent hides the whole row.
    int IconsShown() {
        int n = 0;
        for (engine::Image* icon : Tank()->lifes) n += icon->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
    // Unlike the icon count this needs every parent active too; an object that is not found counts
    // as not shown.
    bool Shown(const std::string& path) {
        engine::GameObject* go = game.Find(path);
        return go && go->activeInHierarchy();
    }
};

TEST_F(TankLifeTest, AGameStartsWithTwoLivesTwoIconsAndOneGunInTheMiddle) {
    Tutorial_state::tutorLv = 5;
    PlayerTankUnit::tankSkills.clear();
    StartGame();
    PlayerTankUnit* t = Tank();
    ASSERT_EQ(t->lifes.size(), 8u);
    // A dealt OneMoreLife has already been added: 3 lives less 1 leaves the 2 expected, and with
    // another card nothing is taken off.
    EXPECT_EQ(
        PlayerTankUnit::playerLife - static_cast<int>(NowSkill_state::now_skills.size() == 1 &&
                                                      NowSkill_state::now_skills[0] == Skill::OneMoreLife),
        2);
    EXPECT_EQ(IconsShown(), PlayerTankUnit::playerLife);
    EXPECT_TRUE(t->lifes[0]->gameObject()->activeSelf());
    EXPECT_TRUE(t->lifes[1]->gameObject()->activeSelf());
    // The fourth icon is tested, not the third, because the third may rightly show after an extra
    // life.
    EXPECT_FALSE(t->lifes[3]->gameObject()->activeSelf());
    game.StepSeconds(0.5);  // the pop-in: from twice the size and transparent
    EXPECT_EQ(t->lifes[1]->transform()->localScale(), Vector3::one());
    EXPECT_FLOAT_EQ(t->lifes[1]->color().a, 1.0f);
    if (!t->isDoubleMg) {
        EXPECT_EQ(t->player_MGUnit_R->transform()->localPosition(), t->mgPos_m);
    }
    EXPECT_TRUE(t->hud->activeSelf());
    EXPECT_TRUE(PlayerTankUnit::isPlayerAct);
}

TEST_F(TankLifeTest, ATutorialStartIsDamaged) {
    Tutorial_state::tutorLv = 0;
    StartGame();
    EXPECT_EQ(Tank()->now_hp, 80.0f);
}

TEST_F(TankLifeTest, LosingALifeTakesItsIconAndMoreLivesThanIconsKeepTheRowFull) {
    PlayerTankUnit* t = Tank();
    t->InitTankCount(2);
    game.StepSeconds(0.5);
    int over = 0;
    // Here the callback waits for the icon's animation: it must not have run after 1.0 s and must
    // have run once by 1.8 s.
    t->DeTank(1, [&over] { ++over; });
    game.StepSeconds(1.0);
    EXPECT_EQ(over, 0);
    game.StepSeconds(0.8);
    EXPECT_EQ(over, 1);
    EXPECT_FALSE(t->lifes[1]->gameObject()->activeSelf());
    EXPECT_TRUE(t->lifes[0]->gameObject()->activeSelf());
    EXPECT_EQ(GameTools::Init()->img_playerLifeHolder->transform()->localScale(), Vector3::one());

    // Ten lives on eight icons: every icon shows, and a loss beyond them takes none.
    t->InitTankCount(10);
    EXPECT_EQ(IconsShown(), 8);
    // Index 9 lies past the last icon, 7, so there is nothing to animate and the callback runs
    // inside the call, which is why it is checked before any step.
    t->DeTank(9, [&over] { ++over; });
    EXPECT_EQ(over, 2);
    game.StepSeconds(2.0);
    EXPECT_EQ(IconsShown(), 8);
}

TEST_F(TankLifeTest, TheReplacementTankDrivesIn) {
    StartGame();
    PlayerTankUnit* t = Tank();
    // Sets up the moment after a loss by hand: the body 20 behind the tank's origin, no control,
    // no speed and no health. Only the body's local position moves on the drive in, and control
    // returns once it has arrived, between 1.5 and 2.1 s.
    t->tanke_mash->SetLocalPosition({0, 0.3f, -20});
    PlayerTankUnit::isPlayerAct = false;
    t->nowSpeed = 0.0f;
    t->now_hp = 0.0f;
    t->NextLife();
    game.StepSeconds(1.5);
    EXPECT_FALSE(PlayerTankUnit::isPlayerAct);
    game.StepSeconds(0.6);
    EXPECT_NEAR(t->tanke_mash->localPosition().z, 0.0f, 1e-4f);
    EXPECT_TRUE(PlayerTankUnit::isPlayerAct);
    EXPECT_EQ(t->nowSpeed, t->move_speed);
    EXPECT_EQ(t->now_hp, t->max_hp);
}

TEST_F(TankLifeTest, TheStationStopsTheTankAndAChoiceRepairsItFully) {
    StartGame();
    PlayerTankUnit* t = Tank();
    // The gun is firing when the station is reached, so the check below proves that the stop
    // silences it.
    t->player_MGUnit_R->FireSwitch();
    t->OnUpgradeStation();
    EXPECT_EQ(t->nowSpeed, 0.0f);
    EXPECT_FALSE(PlayerTankUnit::isPlayerAct);
    EXPECT_FALSE(t->hud->activeSelf());
    EXPECT_FALSE(t->player_MGUnit_R->shooting);
    EXPECT_FALSE(Shown("Canvas/Game/PlayerCtrl"));
    EXPECT_TRUE(Shown("Canvas/UI/SelectSkills"));
    // Stopped: it neither moves nor turns.
    const Vector3 at = t->transform()->position();
    const engine::Quaternion heading = t->transform()->rotation();
    // Full steering is held while the tank stands, so an unchanged heading shows that input is
    // ignored and not merely absent.
    GameTools::Init()->touchUtil->raw_turn_dir = 1.0f;
    game.StepSeconds(1.0);
    EXPECT_EQ(t->transform()->position(), at);
    EXPECT_EQ(t->transform()->rotation(), heading);
    GameTools::Init()->touchUtil->raw_turn_dir = 0.0f;

    const int lives = PlayerTankUnit::playerLife;
    t->now_hp = 30.0f;
    // The list is replaced, not added to, so the card taken at the start cannot alter the expected
    // 150.
    PlayerTankUnit::tankSkills = {Skill::MaxHPUp, Skill::OneMoreLife};
    t->OnUpgradeFinish();
    EXPECT_EQ(t->now_hp, t->max_hp);
    EXPECT_EQ(t->max_hp, 150.0f);
    EXPECT_EQ(PlayerTankUnit::playerLife, lives + 1);
    EXPECT_EQ(IconsShown(), lives + 1);
    EXPECT_TRUE(PlayerTankUnit::isPlayerAct);
    EXPECT_EQ(t->nowSpeed, t->move_speed);
    EXPECT_TRUE(Shown("Canvas/Game/PlayerCtrl"));
}

TEST_F(TankLifeTest, DistancePaysFivePointsInTenSecondsOnlyUnderControl) {
    PlayerTankUnit* t = Tank();
    t->OnTankReady();
    t->OnTankGO();  // no game runs: the tank stands, but the distance task counts
    const int start = GameController::score;
    // The extra half second lets a payment due right at ten seconds arrive.
    game.StepSeconds(10.0 + 0.5);
    EXPECT_EQ(GameController::score - start, 5);
    PlayerTankUnit::isPlayerAct = false;
    game.StepSeconds(10.0);
    EXPECT_EQ(GameController::score - start, 5);
    t->OnTankOver();
    // Control is given back after the game has ended; otherwise the missing control alone would
    // keep the score still and the check would say nothing about the task.
    PlayerTankUnit::isPlayerAct = true;
    game.StepSeconds(4.0);
    EXPECT_EQ(GameController::score - start, 5);  // the task ended with the game
}

TEST_F(TankLifeTest, FullDeflectionRunsDiagonallyToTheLaneEdge) {
    StartGame();
    PlayerTankUnit* t = Tank();
    GameTools::Init()->touchUtil->raw_turn_dir = 1.0f;
    game.Step(2);
    EXPECT_NEAR(t->transform()->eulerAngles().y, t->max_angle, 1e-3f);
    const Vector3 a = t->transform()->position();
    game.StepSeconds(0.4);
    const Vector3 b = t->transform()->position();
    // Sideways over forward distance is the tangent of the heading: at 45 degrees it would be 1.
    // The stretch is measured before the edge is reached, as the clamp there would lower the
    // ratio.
    EXPECT_NEAR((b.x - a.x) / (b.z - a.z), std::tan(t->max_angle * engine::Mathf::Deg2Rad), 1e-3f);
    game.StepSeconds(2.0);
    // Exact equality holds because the position is clamped to the limit.
    EXPECT_EQ(t->transform()->position().x, GameController::pos_limt);
    const float z = t->transform()->position().z;
    game.StepSeconds(0.5);
    EXPECT_EQ(t->transform()->position().x, GameController::pos_limt);  // slides along the edge
    EXPECT_GT(t->transform()->position().z, z);
    GameTools::Init()->touchUtil->raw_turn_dir = -1.0f;
    // Longer than the run before, since the tank now crosses the whole lane from one edge to the
    // other.
    game.StepSeconds(3.0);
    EXPECT_EQ(t->transform()->position().x, -GameController::pos_limt);
    GameTools::Init()->touchUtil->raw_turn_dir = 0.0f;
    game.Step(1);
    EXPECT_NEAR(t->transform()->eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(TankLifeTest, TheDisplayShowsOneDecimalAndTheBarBlendsATenthPerFrame) {
    PlayerTankUnit* t = Tank();
    t->now_hp = t->max_hp = 100.0f;
    game.Step(1);
    EXPECT_EQ(t->txt_hp->text(), "100.0");
    t->now_hp = 62.5f;
    game.Step(1);
    EXPECT_EQ(t->txt_hp->text(), "62.5");
    t->now_hp = 100.0f;
    // From empty, with a full tank's target of 0.5, one frame adds a tenth of the gap: 0.05. The
    // next would add 0.045, so the bar closes in ever more slowly and is compared with a tolerance
    // after 3 s.
    t->hp_bar->SetFillAmount(0.0f);
    game.Step(1);
    EXPECT_FLOAT_EQ(t->hp_bar->fillAmount(), 0.05f);
    game.StepSeconds(3.0);
    EXPECT_NEAR(t->hp_bar->fillAmount(), 0.5f, 1e-3f);  // a full tank shows half
    t->now_hp = 170.0f;                                 // gains are cut back after the frame's display
    game.Step(1);
    EXPECT_EQ(t->now_hp, 100.0f);
}

TEST_F(TankLifeTest, AutoAimedGunsTurnToTheEnemyAheadElseLookStraight) {
    PlayerTankUnit* t = Tank();
    t->isAutoAim = true;
    game.Step(1);
    EXPECT_EQ(t->player_MGUnit_R->transform()->rotation(), engine::Quaternion::identity());
    const Vector3 p = t->transform()->position();
    // 8 to the right and 40 ahead is a yaw of about 11.3 degrees. No game runs, so the tank does
    // not drive and the angle holds.
    SpawnEnemy(kBarrier, p + Vector3{8, 0, 40});
    game.Step(1);
    const float yaw = t->player_MGUnit_R->transform()->eulerAngles().y;
    EXPECT_NEAR(yaw, std::atan2(8.0f, 40.0f) * engine::Mathf::Rad2Deg, 0.1f);
    // The enemy is still there, so the guns look straight again because of the switch and not for
    // want of a target.
    t->isAutoAim = false;
    game.Step(1);
    EXPECT_EQ(t->player_MGUnit_R->transform()->rotation(), engine::Quaternion::identity());
}

}  // namespace ironlane
