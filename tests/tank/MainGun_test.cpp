// The main gun played on the aim stick: aiming turns the turret and raises the gun, the release
// fires a trailed shell along the muzzle, the reload locks the stick, hits score and show hints.
#include <cmath>
#include <string>

#include "GunsFixture.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Text.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "ui/PlayerKillHint.h"
#include "units/EnemyUnit.h"

namespace ironlane {
namespace {

using engine::Vector3;

// Each test starts a game, then presses, drags and releases on the aim stick through the fixture's
// helpers and reads the outcome from the tank, the projectile pool, the score and the hint lists.
// FingerOver turns a world point into a finger position, while AimPoint and GunRise read back what
// the stick and the cradle made of it. That projection depends on the camera, so tests aiming at a
// chosen point first hold the aim for 40 frames. The reload test runs the same play once per set
// of skills.
const std::string kBunker = "Prefab/en_Bunker";
const std::string kBarrier = "Prefab/en_Anti-tank_barrier";
constexpr float kFrame = 1.0f / 60.0f;

class MainGunTest : public GunsTest {
protected:
    // The finger position whose aimed screen point (240 reference pixels higher) lies on `world`.
    engine::Vector2 FingerOver(Vector3 world) {
        // Projected with the camera as it stands now: a finger position taken before the aim view
        // has settled would point somewhere else a few frames later. The height offset is scaled
        // from reference pixels to the actual screen.
        Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y - 240.0f * Const::GetH_Coefficient()};
    }
    // Gives null when nothing was spawned or the object has no EnemyUnit, so callers assert on the
    // result. The unit comes from the pool "pool", and a test that needs it gone early has to
    // despawn it there.
    EnemyUnit* Spawn(const std::string& path, Vector3 at) {
        engine::GameObject* go = engine::Pools::Get("pool")->Spawn(path, at, engine::Quaternion::identity());
        return go ? go->GetComponent<EnemyUnit>() : nullptr;
    }
    Vector3 AimPoint() {
        // The field holds a position in the world, not a direction: the tests subtract the
        // cradle's and the turret's positions from it to get one.
        engine::Json v = game.Field(kStick, "JoyStickUtil", "aimDri");
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }
    // How far the cradle points above level, in degrees (its local pitch read back from 0…360).
    float GunRise() {
        // A raised gun has a negative pitch, which reads back just under 360: 350 gives a rise of
        // 10. A pitch of 5 gives -5, so a gun dipping below level shows up as a negative rise.
        float x = Tank()->updownPos->localEulerAngles().x;
        return x > 180.0f ? 360.0f - x : -x;
    }
    engine::GameObject* MainCamera() { return game.Find("CamRoot/Cam/Main Camera"); }
};

TEST_F(MainGunTest, OnePixelMoveAimsAndItsReleaseFiresOneTrailedShellNotTheGuns) {
    StartGame();
    PlayerTankUnit* tank = Tank();
    ASSERT_FLOAT_EQ(tank->img_cannonCursor->alpha(), 0.0f) << "the cannon cursor is hidden until an aim";
    StartAim();
    EXPECT_TRUE(JoyStickUtil::isdraging);
    EXPECT_FLOAT_EQ(TimeScale(), 0.2f);
    EXPECT_FLOAT_EQ(tank->img_cannonCursor->alpha(), 1.0f) << "the aim shows the cannon cursor";
    EXPECT_TRUE(Shots("CannonBall").empty());

    // Lifted exactly where the one-pixel move left the finger, so the release itself adds no
    // further movement.
    Release(kStickX + 1.0f, kStickY);
    std::vector<ProjectileUnit*> shells = Shots("CannonBall");
    ASSERT_EQ(shells.size(), 1u);
    ProjectileUnit* shell = shells[0];
    EXPECT_EQ(shell->trail.material(), tank->cannonMat);
    EXPECT_FALSE(tank->cannonMat.empty());
    EXPECT_FLOAT_EQ(shell->dmg_base, tank->cannonDmg);
    EXPECT_TRUE(Shots("Bullet_player").empty()) << "the release is not a tap";
    EXPECT_FALSE(RightGun()->shooting);
    EXPECT_FALSE(tank->isloaded);
    EXPECT_FALSE(Stick()->Actjoystick()) << "the stick is locked while the gun reloads";
    EXPECT_EQ(tank->aimingEnemy.get(), nullptr);
    EXPECT_LT(MainCamera()->transform()->localPosition().z, -1.0f) << "the camera kicks back";

    // The shell flies along the muzzle, ahead of where it left.
    const Vector3 from = shell->transform()->position();
    game.Step(3);
    EXPECT_GT(shell->transform()->position().z, from.z + 1.0f);
}

// The tank's own health display floats over it in the driving view; in the close aim view it
// would fill the middle of the picture, so it is not drawn there, and is again once the view is back.
TEST_F(MainGunTest, TheTanksOwnDisplayIsNotDrawnInTheCloseAimView) {
    StartGame();
    // The canvas component's own switch is what changes here; it is separate from the object's
    // active state, which the last check expects to stay on.
    auto* display = static_cast<engine::Canvas*>(game.FindComponent("Player/PlayerHUD", "Canvas"));
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->enabled()) << "shown while driving";
    StartAim(kStickX, kStickY, 30);
    EXPECT_FALSE(display->enabled()) << "hidden in the aim view";
    Release(kStickX + 1.0f, kStickY);
    game.StepSeconds(3.0);
    EXPECT_TRUE(display->enabled()) << "shown again in the driving view";
    EXPECT_TRUE(display->gameObject()->activeInHierarchy()) << "the display itself stays switched on";
}

TEST_F(MainGunTest, TheShellLeavesAlongTheMuzzleWhateverTheReleaseCarries) {
    StartGame();
    std::vector<Vector3> released;
    int key = 0;
    // The address of key identifies this listener, so the Remove at the end takes off the same
    // one. The lambda writes into a local of this test and must not outlive it.
    Stick()->OnStickUpEvent.Add(&key, [&released](Vector3 d) { released.push_back(d); });
    StartAim(kStickX, kStickY, 40);
    MoveTo(kStickX + 350.0f, kStickY + 100.0f, 3);  // well to the right of the lane
    // Read before the release, while the turret is still held on the aim; the shell is compared
    // with this direction.
    const Vector3 muzzle = Tank()->launchPos->forward();
    EXPECT_GT(muzzle.x, 0.05f) << "the turret turned to the right";
    Release(kStickX + 350.0f, kStickY + 100.0f);
    ASSERT_EQ(released.size(), 1u);
    // The event carries plain forward although the turret points to the right, so a shell that
    // took its direction from the event would fail the two muzzle checks below.
    EXPECT_EQ(released[0], Vector3(0, 0, 1));
    std::vector<ProjectileUnit*> shells = Shots("CannonBall");
    ASSERT_EQ(shells.size(), 1u);
    EXPECT_LT(Vector3::Distance(shells[0]->transform()->forward(), muzzle), 1e-4f);
    EXPECT_LT(Vector3::Distance(shells[0]->fly_dir, muzzle), 1e-4f);
    Stick()->OnStickUpEvent.Remove(&key);
}

TEST_F(MainGunTest, TheGunRisesAtMostSeventeenDegreesAndNeverDipsBelowLevel) {
    StartGame();
    PlayerTankUnit* tank = Tank();
    StartAim(kStickX, kStickY, 40);  // the camera has reached its aiming view
    const Vector3 p = tank->transform()->position();
    struct Case {
        const char* what;
        float ahead, height;  // a bunker's box centre this far ahead of the tank and this high; 0: the ground
        bool rises, clamped;
    };
    // Seen from height zero at the tank's position, 5 up at 40 ahead is about 7 degrees and 5 up
    // at 8 ahead about 32. The cradle's own place shifts these angles, so the loop measures the
    // real one and checks it against both flags before relying on it.
    const Case cases[] = {
        {"the ground ahead", 25.0f, 0.0f, false, false},
        {"a target a little above the gun", 40.0f, 5.0f, true, false},
        {"a target steeply above the gun", 8.0f, 5.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemyUnit* target = nullptr;
        Vector3 point{p.x, c.height, p.z + c.ahead};
        if (c.height > 0.0f) {
            // The point is the centre of the bunker's box, 1.5 above its origin, so a height of 5
            // spawns it at 3.5. The ground case spawns nothing and leaves target null.
            target = Spawn(kBunker, point - Vector3{0, 1.5f, 0});
            ASSERT_NE(target, nullptr);
        }
        engine::Vector2 finger = FingerOver(point);
        MoveTo(finger.x, finger.y, 2);

        // The expected angle comes from the point the stick really aims at, as the aim need not
        // land on the box's centre.
        const Vector3 aimed = AimPoint();
        Vector3 gunDir = aimed - tank->updownPos->position();
        // The sideways part is left out because the points lie straight ahead of the tank; only
        // height over forward distance matters.
        const float rise = std::atan2(gunDir.y, gunDir.z) * engine::Mathf::Rad2Deg;
        EXPECT_EQ(rise > 0.0f, c.rises) << "aim point " << aimed.y;
        EXPECT_EQ(rise > 17.0f, c.clamped) << rise;
        // A rise of -3 must leave the gun at 0 and one of 25 must stop it at 17; anything between
        // is followed to within 0.05 degrees.
        EXPECT_NEAR(GunRise(), engine::Mathf::Clamp(rise, 0.0f, 17.0f), 0.05f);
        EXPECT_GE(GunRise(), 0.0f);
        EXPECT_LE(GunRise(), 17.0f + 1e-3f);
        // The turret faces the aim point, level.
        Vector3 flat = aimed - tank->gunHead->position();
        // Dropping the height leaves only the turn, since the turret yaws and the cradle alone
        // does the raising.
        flat.y = 0.0f;
        EXPECT_LT(Vector3::Distance(tank->gunHead->localRotation() * Vector3::forward(), flat.normalized()),
                  1e-3f);
        // Only a target on the gun's own line is the aimed enemy.
        if (c.height > 0.0f && !c.clamped) {
            ASSERT_NE(tank->aimingEnemy.get(), nullptr);
            EXPECT_EQ(tank->aimingEnemy->gameObject(), target->gameObject());
        }
        // Removed before the next case, or the bunker of this one could stand in the way of the
        // next aim.
        if (target) engine::Pools::Get("pool")->Despawn(target->gameObject());
    }
    Release(kStickX, kStickY);
    EXPECT_EQ(tank->aimingEnemy.get(), nullptr) << "the release clears the aimed enemy";
}

// The skills are owned on top of the card taken at the start; reload is the time in game seconds
// the gun must then need.
struct ReloadCase {
    const char* name;
    std::vector<Skill> skills;
    float reload;
};

class ReloadTest : public MainGunTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadTest, TheNextAimStartsOnceTheReloadHasRunItsGameSeconds) {
    const ReloadCase& c = GetParam();
    StartGame(c.skills);
    // A failed ASSERT inside StartGame returns only from StartGame, so the test has to stop itself
    // before it uses the tank.
    if (HasFatalFailure()) return;
    PlayerTankUnit* tank = Tank();
    ASSERT_FLOAT_EQ(tank->gunload_time, c.reload);

    StartAim();
    Release(kStickX + 1.0f, kStickY);
    ASSERT_FALSE(tank->isloaded);
    const double shot = GameTime();

    // An aim tried a little before the end does not start; the gun stays unloaded.
    game.StepSeconds(c.reload - 0.1f);
    // Press and move take a frame each and the release a third, 3/60 = 0.05 s, so the whole
    // attempt ends about 0.05 s before the reload does.
    StartAim();
    EXPECT_FALSE(JoyStickUtil::isdraging);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    Release(kStickX + 1.0f, kStickY);
    // None is fine too: the first shell may already have gone back to the pool.
    EXPECT_LE(Shots("CannonBall").size(), 1u) << "no second shell";
    EXPECT_FALSE(tank->isloaded);

    while (!Stick()->Actjoystick() && GameTime() - shot < 10.0) game.Step();
    const double reloaded = GameTime() - shot;
    EXPECT_GE(reloaded, c.reload - 1e-4);
    // The stick is looked at once a frame, so the end may be noticed up to a frame late: 2.0 s may
    // read as about 2.017. The small extra term absorbs rounding.
    EXPECT_LE(reloaded, c.reload + kFrame + 1e-4);
    EXPECT_TRUE(tank->isloaded);
    EXPECT_FLOAT_EQ(tank->img_cannonCursor->alpha(), 0.0f) << "the loaded gun hides the cannon cursor";

    StartAim();
    EXPECT_TRUE(JoyStickUtil::isdraging) << "loaded again: the next aim starts";
    Release(kStickX + 1.0f, kStickY);
    EXPECT_FALSE(tank->isloaded) << "and fires";
}

// The case's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Reload, ReloadTest,
    ::testing::Values(ReloadCase{"Base", {}, 2.0f},
                      ReloadCase{"TwoCannonCDLow", {Skill::CannonCDLow, Skill::CannonCDLow}, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainGunTest, WhileReloadingADragNeitherSlowsTimeNorMovesTheCameraButATapFiresTheGuns) {
    StartGame();
    StartAim();
    Release(kStickX + 1.0f, kStickY);
    game.StepSeconds(1.5);  // the camera is back on its driving view, the gun still reloads
    ASSERT_FALSE(Tank()->isloaded);
    engine::Transform* cam = game.Find("CamRoot/Cam")->transform();
    const Vector3 camBefore = cam->localPosition();
    const engine::Quaternion turret = Tank()->gunHead->localRotation();

    // The drag takes 12 frames and the tap below 2, about 0.23 s together. With the 1.5 s already
    // gone that stays inside the base reload of 2 s, so the last check still finds the gun
    // unloaded.
    game.PointerDown(kStickX, kStickY);
    game.Step();
    for (int i = 1; i <= 10; ++i) MoveTo(kStickX + 30.0f * i, kStickY + 20.0f * i);
    EXPECT_FALSE(JoyStickUtil::isdraging);
    EXPECT_FLOAT_EQ(TimeScale(), 1.0f);
    EXPECT_LT(Vector3::Distance(cam->localPosition(), camBefore), 1e-4f);
    EXPECT_EQ(Tank()->gunHead->localRotation(), turret) << "no aim reaches the tank";
    Release(kStickX + 300.0f, kStickY + 200.0f);
    EXPECT_LE(Shots("CannonBall").size(), 1u) << "no second shell";
    EXPECT_FALSE(RightGun()->shooting) << "a press that moved is not a tap";

    Tap(kStickX, kStickY);
    EXPECT_TRUE(RightGun()->shooting);
    EXPECT_FALSE(Tank()->isloaded);
}

TEST_F(MainGunTest, AShellHitScoresTheTruncatedDamageAndShowsItsHintBesideTheCannonCursor) {
    StartGame();
    PlayerTankUnit* tank = Tank();
    tank->StopTask(tank->rushingScroe);  // only the hit scores here
    // Tells truncation from rounding: 80.9 must score 80, where rounding would give 81.
    tank->cannonDmg = 80.9f;
    const Vector3 p = tank->transform()->position();
    EnemyUnit* bunker = Spawn(kBunker, {p.x, 0.0f, p.z + 30.0f});
    ASSERT_NE(bunker, nullptr);

    StartAim(kStickX, kStickY, 40);
    engine::Vector2 finger = FingerOver({p.x, 1.5f, p.z + 30.0f});
    MoveTo(finger.x, finger.y, 2);
    ASSERT_NE(tank->aimingEnemy.get(), nullptr);
    EXPECT_EQ(tank->aimingEnemy->gameObject(), bunker->gameObject());
    const int scoreBefore = GameController::score;
    Release(finger.x, finger.y);
    std::vector<ProjectileUnit*> shells = Shots("CannonBall");
    ASSERT_EQ(shells.size(), 1u);
    shells[0]->randcof = 0.0f;  // the reported roll is then the damage itself

    // Stops in the frame the hint appears, so the 1.7 s below count from there; the limit of 60
    // frames ends the wait if the shell misses.
    for (int i = 0; i < 60 && HintLines("PlayerTankAim").empty(); ++i) game.Step();
    std::vector<engine::GameObject*> lines = HintLines("PlayerTankAim");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(GameController::score, scoreBefore + 80);
    auto* text = lines[0]->GetComponentInChildren<engine::Text>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), bunker->unitKillHint + "   <size=42>+80</size>");
    EXPECT_TRUE(HintLines("PlayerMGAim").empty()) << "a shell's hint goes by the cannon cursor";
    game.StepSeconds(1.7);
    EXPECT_TRUE(HintLines("PlayerTankAim").empty()) << "gone 1.6 s after it appeared";
}

TEST_F(MainGunTest, AShellLandingWhileTheTankIsNotInPlayScoresButShowsNoHint) {
    StartGame();
    PlayerTankUnit* tank = Tank();
    tank->StopTask(tank->rushingScroe);
    const Vector3 p = tank->transform()->position();
    EnemyUnit* bunker = Spawn(kBunker, {p.x, 0.0f, p.z + 30.0f});
    ASSERT_NE(bunker, nullptr);
    StartAim(kStickX, kStickY, 40);
    engine::Vector2 finger = FingerOver({p.x, 1.5f, p.z + 30.0f});
    MoveTo(finger.x, finger.y, 2);
    Release(finger.x, finger.y);
    ASSERT_EQ(Shots("CannonBall").size(), 1u);
    // Taken after the shell has left, so that a later gain comes from the hit; the task that pays
    // for distance was stopped above for the same reason.
    const int scoreBefore = GameController::score;
    PlayerTankUnit::isPlayerAct = false;  // as a destroyed tank leaves it, the shell still in flight

    for (int i = 0; i < 60 && GameController::score == scoreBefore; ++i) game.Step();
    EXPECT_GT(GameController::score, scoreBefore) << "the shell hit";
    // Two more frames give a hint time to appear, so the empty list does not merely mean that it
    // was read too early.
    game.Step(2);
    EXPECT_TRUE(HintLines("PlayerTankAim").empty());
}

}  // namespace
}  // namespace ironlane
