// The contact rule: both units of a contact react, each with the other's damage roll.
#include "CombatFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "units/PlayerBullet.h"

namespace ironlane {

namespace {

// A unit class that forgot its side.
class SideLessUnit : public Unit {
    // GetSelfTag is deliberately not overridden, so the answer of the Unit base class is what gets
    // used.
    ENGINE_COMPONENT(SideLessUnit)
};

// Fires a shot that stands still where it is spawned, with an exact damage.
ProjectileUnit* StillShot(const std::string& path, engine::Vector3 at, float dmg,
                          ProjectileUnit::HitReport report) {
    ProjectileUnit* shot = ProjectileUnit::Fire(path, at, engine::Vector3::forward(), std::move(report), dmg);
    if (shot) {
        // Set before the next step can move the shot, so it stays inside whatever it was spawned
        // in. With randcof at 0 its roll is exactly dmg, which lets the tests compare hit points
        // to the number.
        shot->fly_speed = 0.0f;
        shot->randcof = 0.0f;
    }
    return shot;
}

}  // namespace

class ContactTest : public CombatTest {
protected:
    // A barrier whose roll is always 20, so that what it does to the other unit can be checked
    // exactly.
    EnemyUnit* Barrier(engine::Vector3 at) {
        EnemyUnit* e = SpawnEnemy(kBarrier, at);
        e->randcof = 0.0f;
        e->dmg_base = 20.0f;
        return e;
    }
};

TEST_F(ContactTest, PlayerShotAndEnemy) {
    EnemyUnit* barrier = Barrier({0, 0, 30});
    std::vector<float> reports;
    std::vector<std::string> hints;
    // The hint is set on the enemy but expected in the shot's report: the shooter is told the text
    // of the unit that was hit.
    barrier->unitKillHint = "barrier Hit";
    ProjectileUnit* shot = StillShot(kPlayerBullet, {0, 0.8f, 30}, 10.0f, Recorder(reports, &hints));
    game.Step(2);
    EXPECT_FLOAT_EQ(barrier->now_hp, barrier->max_hp - 10.0f);  // the enemy loses the shot's roll
    EXPECT_FALSE(Spawned(shot));                                // the shot goes back at once
    // Has to be an ASSERT, since the lines below read element 0. Recorder fills both vectors in
    // the same call, so one size check covers hints too.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0], 10.0f);
    EXPECT_EQ(hints[0], "barrier Hit");
}

TEST_F(ContactTest, EnemyShotAndTank) {
    PlayerTankUnit* tank = Tank();
    const float hp = tank->now_hp;
    // Fired with no report, so the contact also has to work for a shot that nobody listens to.
    ProjectileUnit* shot =
        StillShot(kEnemyBullet, tank->transform()->position() + engine::Vector3{0, 1, 0}, 7.0f, nullptr);
    game.Step(2);
    EXPECT_FLOAT_EQ(tank->now_hp, hp - 7.0f);
    EXPECT_FALSE(Spawned(shot));
}

TEST_F(ContactTest, TankRamsAnEnemyBody) {
    PlayerTankUnit* tank = Tank();
    // Both spreads are zero here, the barrier's through its helper, so each side must lose exactly
    // the other's dmg_base.
    tank->randcof = 0.0f;
    const float hp = tank->now_hp;
    // Spawned right on the tank, so the boxes overlap without anything having to drive.
    EnemyUnit* barrier = Barrier(tank->transform()->position());
    game.Step(2);
    EXPECT_FLOAT_EQ(tank->now_hp, hp - barrier->dmg_base);
    EXPECT_FLOAT_EQ(barrier->now_hp, barrier->max_hp - tank->dmg_base);
    EXPECT_TRUE(Spawned(barrier));  // 60 - 50: it stands
}

TEST_F(ContactTest, PlayerShotAndEnemyShot) {
    std::vector<float> reports;
    std::vector<std::string> hints;
    ProjectileUnit* rocket = StillShot(kEnemyBullet, {3, 1, 40}, 5.0f, nullptr);
    rocket->unitKillHint = "rocket";
    // Both shots stand on the same spot. Only this one has a recorder, so a single hint is
    // expected, and it names the other shot.
    ProjectileUnit* mine = StillShot(kPlayerBullet, {3, 1, 40}, 10.0f, Recorder(reports, &hints));
    game.Step(2);
    EXPECT_FALSE(Spawned(mine));
    EXPECT_FALSE(Spawned(rocket));
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0], "rocket");
}

// Two contacts that must have no effect: a player's shot inside the player's own tank, and a shot
// inside something that carries the enemy tag but no unit.
TEST_F(ContactTest, SameSideAndNonUnitsDoNothing) {
    PlayerTankUnit* tank = Tank();
    const float hp = tank->now_hp;
    std::vector<float> reports;
    ProjectileUnit* own = StillShot(kPlayerBullet, tank->transform()->position() + engine::Vector3{0, 1, 0},
                                    10.0f, Recorder(reports));
    // An enemy-tagged object without a unit.
    engine::GameObject* rock = game.scene().CreateGameObject("rock");
    // Tag, layer and trigger box match those of an enemy, so the lack of a Unit is the one thing
    // left to stop the hit.
    rock->SetTag("Enemy");
    rock->SetLayer(engine::LayerMask::NameToLayer("Enemy"));
    rock->transform()->SetPosition({-3, 1, 40});
    rock->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    ProjectileUnit* atRock = StillShot(kPlayerBullet, {-3, 1, 40}, 10.0f, Recorder(reports));
    game.Step(2);
    EXPECT_FLOAT_EQ(tank->now_hp, hp);
    // Both shots still being out of the pool shows that neither was used up by its contact.
    EXPECT_TRUE(Spawned(own));
    EXPECT_TRUE(Spawned(atRock));
    EXPECT_TRUE(reports.empty());
}

TEST_F(ContactTest, AUnitWithoutSubscribersIgnoresContacts) {
    // A bare player bullet in an enemy: the enemy takes the hit, the bullet hears nothing.
    EnemyUnit* barrier = Barrier({0, 0, 30});
    engine::GameObject* go = game.scene().CreateGameObject("bare");
    go->transform()->SetPosition({0, 0.8f, 30});
    // Added by hand instead of through ProjectileUnit::Fire, so nothing has subscribed to this
    // bullet's contacts.
    auto* bullet = go->AddComponent<PlayerBullet>();
    bullet->dmg_base = 4.0f;
    // Far less than the barrier's roll of 20, so a bullet that did react would not come through
    // with its 3 intact.
    bullet->now_hp = 3.0f;
    go->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    game.Step(2);
    // The test never sets this tag. The unit puts it on its own object.
    EXPECT_EQ(go->tag(), "Player");
    EXPECT_FLOAT_EQ(barrier->now_hp, barrier->max_hp - 4.0f);
    EXPECT_FLOAT_EQ(bullet->now_hp, 3.0f);
    EXPECT_TRUE(go->activeSelf());
}

// A unit without a side and an object without a proper tag are both reported in the log, and
// neither changes any state.
TEST_F(ContactTest, TheTwoLoggedFaults) {
    engine::GameObject* go = game.scene().CreateGameObject("sideless");
    go->SetTag("Thing");
    go->AddComponent<SideLessUnit>();
    game.Step(2);
    // Exactly one entry after two steps: the complaint is made once, not on every frame. The tag
    // set by hand must survive it.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "请重写GetSelfTag()"), 1u);
    EXPECT_EQ(go->tag(), "Thing");

    // A contact with an object tagged "unknow" is logged and ignored.
    EnemyUnit* barrier = Barrier({0, 0, 30});
    engine::GameObject* odd = game.scene().CreateGameObject("odd");
    odd->SetTag("unknow");
    odd->transform()->SetPosition({0, 0.8f, 30});
    odd->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    game.Step(2);
    // Only a lower bound, so the test doesn't depend on how many times one contact is logged.
    EXPECT_GE(engine::Log::Count(engine::LogLevel::Error, "没填标签"), 1u);
    EXPECT_FLOAT_EQ(barrier->now_hp, barrier->max_hp);
}

TEST_F(ContactTest, DamageRollStaysWithinItsSpread) {
    EnemyUnit* barrier = Barrier({0, 0, 30});
    barrier->dmg_base = 10.0f;
    barrier->randcof = 0.0f;
    // A spread of 0 gives the base value exactly, which the other contact tests build on.
    EXPECT_FLOAT_EQ(barrier->GetDmg(), 10.0f);
    barrier->randcof = 2.0f;
    // The range checks alone would also pass for a roll stuck at 10, so at least one of the 200
    // rolls has to differ from the one before it.
    bool differ = false;
    float last = barrier->GetDmg();
    for (int i = 0; i < 200; ++i) {
        float d = barrier->GetDmg();
        EXPECT_GE(d, 8.0f);
        EXPECT_LE(d, 12.0f);
        differ = differ || d != last;
        last = d;
    }
    EXPECT_TRUE(differ);
    // Each side targets the tag of the other.
    EXPECT_EQ(barrier->GetTargetTag(), "Player");
    EXPECT_EQ(Tank()->GetTargetTag(), "Enemy");
}

}  // namespace ironlane
