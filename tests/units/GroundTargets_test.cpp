// A level shell from the tank's muzzle must meet the enemies that stand on the ground.
#include "CombatFixture.h"
#include "tank/PlayerTankUnit.h"
#include "units/EnemyATGun.h"
#include "units/EnemyAnitBarrier.h"
#include "units/ProjectileUnit.h"

namespace ironlane {

class GroundTargetsTest : public CombatTest {};

TEST_F(GroundTargetsTest, ALevelShellHitsTheSmallestBarrierAndAnAntiTankGun) {
    PlayerTankUnit* tank = GameTools::Init()->player;
    ASSERT_NE(tank->launchPos, nullptr);
    // The height comes from the tank itself. Both enemies stand at y = 0 on the muzzle's x, 30
    // ahead, so the level shell meets them only if their colliders reach up to the barrel.
    engine::Vector3 muzzle = tank->launchPos->position();
    struct Case {
        const std::string* path;
        float scale;
    };
    for (Case c : {Case{&kBarrier, 0.8f}, Case{&kATGun, 1.0f}}) {
        auto* enemy = SpawnEnemy<EnemyUnit>(*c.path, {muzzle.x, 0, muzzle.z + 30});
        ASSERT_NE(enemy, nullptr);
        game.Step(1);  // the barrier draws its size when it spawns: set the smallest after that
        enemy->transform()->SetLocalScale(engine::Vector3::one() * c.scale);
        // Far more hit points than a shell with a base damage of 80 can take: the enemy outlives
        // the hit, its now_hp can still be read afterwards, and any drop proves contact.
        enemy->max_hp = enemy->now_hp = 10000.0f;
        ProjectileUnit::Fire(kShell, muzzle, engine::Vector3::forward(), nullptr, 80.0f);
        game.StepSeconds(1.0);
        EXPECT_LT(enemy->now_hp, 10000.0f) << *c.path;
        // Both cases use the same spot, so the first enemy has to leave before the second is
        // placed there.
        Pool()->Despawn(enemy->gameObject());
    }
}

}  // namespace ironlane

namespace ironlane {

TEST_F(GroundTargetsTest, EachEnemyKindNamesItselfInTheHintLine) {
    const std::pair<std::string, const char*> kinds[] = {{kBarrier, "击中障碍"},
                                                         {kATGun, "击中反坦克炮"},
                                                         {"Prefab/en_Bunker", "击中碉堡"},
                                                         {"Prefab/en_ZeroFighter", "击中战斗机"}};
    // The match is exact, so a changed hint text fails here with the template's path in the
    // message.
    for (const auto& [path, hint] : kinds) {
        auto* enemy = SpawnEnemy<EnemyUnit>(path, {0, 0, 200});
        ASSERT_NE(enemy, nullptr) << path;
        EXPECT_EQ(enemy->unitKillHint, hint) << path;
    }
}

}  // namespace ironlane
