// The bunker's levels, its machine-gun link and pose, and the barrier's heading and size.
#include <cmath>
#include <functional>

#include "CombatFixture.h"
#include "engine/ui/Slider.h"
#include "tank/MGUnit.h"
#include "units/EnemyATGun.h"
#include "units/EnemyAnitBarrier.h"
#include "units/EnemyBunker.h"

namespace ironlane {

namespace {

using engine::Vector3;

const std::string kBunker = "Prefab/en_Bunker";

// Reads the object's own switch, not that of its parents, so the answer is the level's choice for
// that one weapon.
bool On(const engine::Component* c) {
    return c->gameObject()->activeSelf();
}

}  // namespace

class BunkerTest : public CombatTest {
protected:
    // A bunker far from the tank (nothing in range), respawned until `want` holds.
    EnemyBunker* SpawnUntil(const std::function<bool(EnemyBunker*)>& want) {
        // The cap keeps a condition that can't occur from looping for ever. A case that comes up
        // one time in eight is missed 200 times running with a chance of about 2.5e-12.
        for (int i = 0; i < 200; ++i) {
            auto* b = SpawnEnemy<EnemyBunker>(kBunker, {0, 0, 400});
            // The match is handed over still spawned, so the caller has to despawn it. Rejected
            // bunkers go back before the next draw.
            if (want(b)) return b;
            Pool()->Despawn(b->gameObject());
        }
        return nullptr;
    }
};

TEST_F(BunkerTest, EachLevelSwitchesItsWeaponsAndLinksTheMachineGunToAGunThatStaysOn) {
    // Indexed by the level itself, 1 to 4, so slot 0 stays empty.
    int levels[5] = {};
    int rightOff = 0, leftOff = 0;  // levels 1 and 3: which side gun was the one switched off
    const int spawns = 400;
    for (int i = 0; i < spawns; ++i) {
        auto* b = SpawnEnemy<EnemyBunker>(kBunker, {0, 0, 400});
        ASSERT_NE(b, nullptr);
        // These two must be ASSERTs: they leave the test before a level outside 1 to 4 can index
        // the array.
        ASSERT_GE(b->bunkerLv, 1);
        ASSERT_LE(b->bunkerLv, 4);
        ++levels[b->bunkerLv];
        const bool r = On(b->aTGun_R), l = On(b->aTGun_L), mg = On(b->mg);
        switch (b->bunkerLv) {
            case 1:
            case 3:
                EXPECT_NE(r, l) << "exactly one side gun is on";
                (r ? leftOff : rightOff)++;
                // Levels 1 and 3 share the rule of one side gun and differ only in the machine
                // gun, which is on at level 3.
                EXPECT_EQ(mg, b->bunkerLv == 3);
                // At level 3 the link has to go to the side gun that was left on. With the right
                // one off, r is false and aTGun_L is expected. Level 1 has no machine gun to
                // drive, so the link is null.
                EXPECT_EQ(b->at_alt, b->bunkerLv == 3 ? (r ? b->aTGun_R : b->aTGun_L) : nullptr);
                break;
            case 2:
                EXPECT_TRUE(r && l && !mg);
                EXPECT_EQ(b->at_alt, nullptr);
                break;
            case 4:
                EXPECT_TRUE(r && l && mg);
                // With both side guns on either could be linked, and the left one is the fixed
                // choice.
                EXPECT_EQ(b->at_alt, b->aTGun_L);
                break;
        }
        // The two ranges mirror each other about 180: 140 to 202 goes 40 below and 22 above, 158
        // to 220 goes 22 below and 40 above.
        EXPECT_EQ(b->aTGun_L->rota_clamp, engine::Vector2(140, 202));
        EXPECT_EQ(b->aTGun_R->rota_clamp, engine::Vector2(158, 220));
        Pool()->Despawn(b->gameObject());
        if (i % 50 == 49) game.Step(1);  // pools that free their objects free them at the frame's end
    }
    // A quarter each (100 ± 4.6 standard deviations); the side gun switched off half and half.
    for (int lv = 1; lv <= 4; ++lv) {
        EXPECT_GT(levels[lv], 60) << "level " << lv;
        EXPECT_LT(levels[lv], 140) << "level " << lv;
    }
    // About 200 spawns land on an odd level, so each side is expected near 100 and the bound sits
    // near 70, some 4.2 standard deviations lower. Each such spawn raises exactly one of the two
    // counters, so a floor for both also caps both at 65%.
    const int odd = levels[1] + levels[3];
    EXPECT_GT(rightOff, odd * 0.35);
    EXPECT_GT(leftOff, odd * 0.35);
}

// The switches are set by hand and no frame is stepped in between, so each check sees only what
// the call before it did.
TEST_F(BunkerTest, TheMachineGunFollowsOnlyTheLinkedGunsAttackSwitch) {
    struct Case {
        const char* what;
        std::function<bool(EnemyBunker*)> want;
        bool leftLinked;
    };
    // Level 4 can only show a link to the left gun. The two level 3 cases are needed to cover a
    // link to either side.
    const Case cases[] = {
        {"level 4", [](EnemyBunker* b) { return b->bunkerLv == 4; }, true},
        {"level 3, right gun off", [](EnemyBunker* b) { return b->bunkerLv == 3 && !On(b->aTGun_R); }, true},
        {"level 3, left gun off", [](EnemyBunker* b) { return b->bunkerLv == 3 && !On(b->aTGun_L); }, false},
    };
    for (const Case& c : cases) {
        EnemyBunker* b = SpawnUntil(c.want);
        ASSERT_NE(b, nullptr) << c.what;
        EnemyATGun* linked = c.leftLinked ? b->aTGun_L : b->aTGun_R;
        EnemyATGun* other = c.leftLinked ? b->aTGun_R : b->aTGun_L;
        ASSERT_EQ(b->at_alt, linked) << c.what;
        // The unlinked gun goes first, while the machine gun is still silent, so a link to the
        // wrong side or to both would show here.
        other->Can_atk(true);
        EXPECT_FALSE(b->mg->shooting) << c.what << ": the other gun drives nothing";
        linked->Can_atk(true);
        EXPECT_TRUE(b->mg->shooting) << c.what;
        EXPECT_EQ(b->mg->recoilNum, engine::Vector2(-0.04f, 0.04f));
        // Switching the other gun off must not stop the fire either, which a machine gun listening
        // to both guns would get wrong.
        other->Can_atk(false);
        EXPECT_TRUE(b->mg->shooting) << c.what << ": whatever the other gun does";
        linked->Can_atk(false);
        EXPECT_FALSE(b->mg->shooting) << c.what;
        // The machine gun was just stopped, so it has to fire again here, or the check after the
        // despawn would hold without the despawn doing anything.
        linked->Can_atk(true);
        // Despawned while firing: the gun stops and the link is gone.
        Pool()->Despawn(b->gameObject());
        // Reading through b and linked after the despawn relies on no step having run since: pools
        // that free their objects do it at the end of the frame.
        EXPECT_FALSE(b->mg->shooting) << c.what;
        EXPECT_TRUE(linked->onAtk.empty()) << c.what;
    }
}

TEST_F(BunkerTest, ABunkerStandsOneAboveItsSpawnPointFacingYaw180OnEverySpawn) {
    // Coming back to 0 after 2.5 shows that the lift is taken from the spawn point each time: the
    // heights must be 1, 3.5 and 1, with nothing carried over on a reused object.
    for (float h : {0.0f, 2.5f, 0.0f}) {  // the first spawn makes the object, the others reuse it
        auto* b = SpawnEnemy<EnemyBunker>(kBunker, {3, h, 400});
        EXPECT_EQ(b->transform()->position(), Vector3(3, h + 1, 400)) << h;
        // SpawnEnemy passes the identity rotation, so the half turn has to come from the bunker
        // itself.
        EXPECT_NEAR(b->transform()->eulerAngles().y, 180.0f, 1e-3f);
        EXPECT_NEAR(b->transform()->eulerAngles().x, 0.0f, 1e-3f);
        Pool()->Despawn(b->gameObject());
    }
}

TEST_F(BunkerTest, TheSideGunsLoseTheirBarsOnceAndLaterSpawnsLeaveThemAlone) {
    if (!kPoolsReuse) GTEST_SKIP() << "about later spawns of one bunker object; these pools make a new one";
    // Both side guns switched on at least once, so that both have been made.
    EnemyBunker* b = SpawnUntil([](EnemyBunker* x) { return x->bunkerLv == 2 || x->bunkerLv == 4; });
    ASSERT_NE(b, nullptr);
    Pool()->Despawn(b->gameObject());
    for (int i = 0; i < 3; ++i) {
        // Comparing with b proves that the pool gave back the same object. Without that the loop
        // would not be testing a later spawn.
        ASSERT_EQ(SpawnEnemy<EnemyBunker>(kBunker, {0, 0, 400}), b);
        game.Step(1);
        EXPECT_FALSE(b->aTGun_R->hp_bar);
        EXPECT_FALSE(b->aTGun_L->hp_bar);
        EXPECT_TRUE(b->hp_bar) << "the bunker keeps its own";
        Pool()->Despawn(b->gameObject());
    }
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, ""), 0u);
}

TEST_F(BunkerTest, ALinkedBunkerOnTheTrackFiresRocketsAndBulletsIntoTheTank) {
    // A level-4 bunker 40 ahead of the tank, straight in its lane.
    EnemyBunker* near = nullptr;
    // SpawnUntil places its bunkers at 400, out of range, so the search is repeated here at 40.
    // Setting near back to null keeps the loop going and leaves null if no draw fits.
    for (int i = 0; i < 200 && !near; ++i) {
        near = SpawnEnemy<EnemyBunker>(kBunker, {0, 0, 40});
        if (near->bunkerLv != 4) {
            Pool()->Despawn(near->gameObject());
            near = nullptr;
        }
    }
    ASSERT_NE(near, nullptr);
    // Sets both the maximum and the current value, with enough in reserve that the tank outlasts
    // the salvo.
    Tank()->now_hp = Tank()->max_hp = 1000.0f;
    game.StepSeconds(2.5);
    // A rocket does 15 ± 3, so two do at least 24 and the tank must end below 976. One rocket
    // alone, at most 18, would leave it at 982 or more.
    EXPECT_LT(Tank()->now_hp, 1000.0f - 2 * 12.0f) << "both side guns' rockets hit, and bullets";
}

class BarrierTest : public CombatTest {};

TEST_F(BarrierTest, EverySpawnDrawsAWholeDegreeHeadingAndAnEvenScale) {
    // Each start value lies beyond the far end of its range, so the first spawn replaces all four.
    float minK = 10, maxK = 0, minYaw = 360, maxYaw = -1;
    for (int i = 0; i < 300; ++i) {
        auto* bar = SpawnEnemy<EnemyAnitBarrier>(kBarrier, {0, 2, 400});
        const Vector3 s = bar->transform()->localScale();
        EXPECT_FLOAT_EQ(s.x, s.y);
        EXPECT_FLOAT_EQ(s.x, s.z);
        EXPECT_GE(s.x, 0.8f);
        EXPECT_LE(s.x, 1.4f);
        const Vector3 e = bar->transform()->eulerAngles();
        const float yaw = e.y;
        EXPECT_NEAR(yaw, std::round(yaw), 2e-3f) << "a whole number of degrees";
        EXPECT_NEAR(e.x, 0.0f, 1e-3f);
        EXPECT_NEAR(e.z, 0.0f, 1e-3f);
        EXPECT_EQ(bar->transform()->position(), Vector3(0, 2, 400)) << "it stays where it was put";
        minK = std::min(minK, s.x), maxK = std::max(maxK, s.x);
        minYaw = std::min(minYaw, yaw), maxYaw = std::max(maxYaw, yaw);
        Pool()->Despawn(bar->gameObject());
    }
    // If the scale is drawn evenly over 0.8 to 1.4, the lowest 0.05 is a twelfth of the range, and
    // 300 draws all miss it with a chance of about 5e-12.
    EXPECT_LT(minK, 0.85f);
    EXPECT_GT(maxK, 1.35f);
    EXPECT_LT(minYaw, 10.0f);
    EXPECT_GT(maxYaw, 350.0f);
}

TEST_F(BarrierTest, EachEnemyKindLoadsItsDestructionEffect) {
    const std::pair<std::string, std::string> kinds[] = {
        {kBarrier, "Prefab/VFX/SmallExplosionEffect"},
        {kATGun, "Prefab/VFX/SmallExplosionEffect"},
        {kBunker, "Prefab/VFX/BigExplosionEffect"},
        {"Prefab/en_ZeroFighter", "Prefab/VFX/BigExplosionEffect"},
    };
    for (const auto& [path, fx] : kinds) {
        auto* e = SpawnEnemy<EnemyUnit>(path, {0, 0, 400});
        ASSERT_NE(e, nullptr) << path;
        EXPECT_EQ(e->desFx, fx) << path;
        // CountActive compares object names, so only the part after the last slash is kept, such
        // as SmallExplosionEffect.
        const std::string name = fx.substr(fx.rfind('/') + 1);
        // Counted afresh for each kind, because two kinds share an effect and the one from the
        // kind before may still be active.
        const int before = CountActive(name);
        // One hit for the full max_hp destroys the unit. No frame is stepped, so the effect has to
        // appear within this call.
        e->OnHitOthers(e->max_hp, 0.0f, nullptr);
        EXPECT_EQ(CountActive(name), before + 1) << path << ": destroyed with its effect";
    }
}

}  // namespace ironlane
