// The anti-tank gun: range, aim within its arc, the attack clip and its one launch event per run.
#include <cmath>

#include "CombatFixture.h"
#include "engine/anim/Animation.h"
#include "units/EnemyATGun.h"
#include "units/EnemyBunker.h"

namespace ironlane {

namespace {

using engine::Vector3;

// The tank's box reaches this far ahead of its origin (half its length).
constexpr float kTankFront = 2.2f;

float Yaw(const EnemyATGun* gun) {
    return gun->aT_rocket->eulerAngles().y;
}

}  // namespace

class ATGunTest : public CombatTest {
protected:
    // Rockets in flight (the guns' launchers carry the same name).
    int Rockets() {
        int n = 0;
        for (engine::GameObject* go : Named("AT_rocket"))
            if (go->activeInHierarchy() && go->GetComponent<ProjectileUnit>()) ++n;
        return n;
    }
};

TEST_F(ATGunTest, OutOfRangeItIdlesInRangeItPlaysAndTheFirstRocketLeavesAtTheEvent) {
    auto* far = SpawnEnemy<EnemyATGun>(kATGun, {0, 0, kTankFront + 101});
    ASSERT_NE(far, nullptr);
    const float heading = Yaw(far);
    game.Step(10);
    EXPECT_FALSE(far->Can_atk());
    EXPECT_FALSE(far->anim->isPlaying());
    EXPECT_FLOAT_EQ(Yaw(far), heading) << "an idle launcher keeps its spawn heading";
    EXPECT_EQ(Rockets(), 0);
    Pool()->Despawn(far->gameObject());

    auto* near = SpawnEnemy<EnemyATGun>(kATGun, {0, 0, kTankFront + 99});
    game.Step(1);  // its start step, then the range check finds the tank
    ASSERT_TRUE(near->Can_atk());
    ASSERT_TRUE(near->anim->IsPlaying(EnemyATGun::kAtkClip));
    EXPECT_EQ(Rockets(), 0);
    while (near->anim->time() < EnemyATGun::kLaunchTime) game.Step(1);
    EXPECT_EQ(Rockets(), 1);
    EXPECT_NEAR(Yaw(near), 180.0f, 1e-3f) << "turned towards the tank";
}

TEST_F(ATGunTest, TheLauncherFollowsTheTankWithinItsArcAndIsClampedOutsideIt) {
    // The tank stands at the origin; the gun is put where the wanted yaw is known.
    struct Case {
        Vector3 at;
        float yaw;
    };
    const float k = 40.0f;
    const Case cases[] = {
        {{20, 0, 50}, 180.0f + std::atan2(20.0f, 50.0f) * 57.29578f},  // within the arc: exact
        {{-k * 0.5f, 0, -k * 0.8660254f}, 90.0f},                      // wanted 30°
        {{k * 0.8660254f, 0, -k * 0.5f}, 270.0f},                      // wanted 300°
    };
    for (const Case& c : cases) {
        auto* gun = SpawnEnemy<EnemyATGun>(kATGun, c.at);
        game.Step(2);
        ASSERT_TRUE(gun->Can_atk());
        EXPECT_NEAR(Yaw(gun), c.yaw, 1e-2f) << c.at.x << ", " << c.at.z;
        EXPECT_EQ(gun->aim_pos, Vector3(0, 0, 0)) << "the tank's x and z at the gun's height";
        Pool()->Despawn(gun->gameObject());
    }
}

TEST_F(ATGunTest, EverySpawnStartsIdleWithAFreshHeadingInItsArc) {
    auto* gun = SpawnEnemy<EnemyATGun>(kATGun, {0, 0, 50});
    game.Step(2);
    ASSERT_TRUE(gun->anim->isPlaying());
    engine::GameObject* go = gun->gameObject();
    Pool()->Despawn(go);
    EXPECT_FALSE(gun->Can_atk());
    EXPECT_FALSE(gun->anim->isPlaying()) << "a despawned gun stops its clip";

    std::vector<float> headings;
    for (int i = 0; i < 20; ++i) {
        auto* again = SpawnEnemy<EnemyATGun>(kATGun, {0, 0, 400});
        EXPECT_FALSE(again->anim && again->anim->isPlaying());
        headings.push_back(Yaw(again));
        EXPECT_GE(headings.back(), 90.0f - 1e-3f);
        EXPECT_LE(headings.back(), 270.0f + 1e-3f);
        Pool()->Despawn(again->gameObject());
    }
    EXPECT_GT(*std::max_element(headings.begin(), headings.end()) -
                  *std::min_element(headings.begin(), headings.end()),
              60.0f);
}

TEST_F(ATGunTest, TheLaunchEventIsAddedOnceAndReachesEveryGunAndEachLaunchPlaysOneSound) {
    EXPECT_FALSE(EnemyATGun::add_anim_e);
    std::vector<EnemyATGun*> guns;
    for (float x : {-10.0f, 0.0f, 10.0f}) guns.push_back(SpawnEnemy<EnemyATGun>(kATGun, {x, 0, 300}));
    auto* bunker = SpawnEnemy<EnemyBunker>("Prefab/en_Bunker", {0, 0, 350});
    game.Step(2);
    EXPECT_TRUE(EnemyATGun::add_anim_e);
    const engine::AnimationClip* clip = guns[0]->anim->GetClip(EnemyATGun::kAtkClip);
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->events().size(), 1u);
    EXPECT_FLOAT_EQ(clip->events()[0].time, EnemyATGun::kLaunchTime);
    EXPECT_EQ(clip->events()[0].function, "LaunchRocket");
    // One clip asset behind every gun, the bunker's side guns too.
    for (EnemyATGun* g : {guns[1], guns[2], bunker->aTGun_L, bunker->aTGun_R}) {
        ASSERT_NE(g->anim, nullptr);
        EXPECT_EQ(g->anim->GetClip(EnemyATGun::kAtkClip), clip);
    }

    // A gun made after the event was added fires it too.
    auto* later = SpawnEnemy<EnemyATGun>(kATGun, {0, 0, kTankFront + 60});
    game.Step(1);
    ASSERT_TRUE(later->anim->isPlaying());
    game.StepSeconds(0.1);
    EXPECT_EQ(Rockets(), 1);
    EXPECT_EQ(clip->events().size(), 1u);

    const int sounds = CountActive("au_ATpao");
    const int rockets = Rockets();
    later->LaunchRocket();
    EXPECT_EQ(Rockets(), rockets + 1);
    EXPECT_EQ(CountActive("au_ATpao"), sounds + 1);
}

// The rocket keeps its template's damage (fired with 0) and, from a gun on the track, flies into
// the tank's box.
TEST_F(ATGunTest, ARocketHitsTheTankForItsTemplateDamage) {
    auto* gun = SpawnEnemy<EnemyATGun>(kATGun, {0, 0, 40});
    const float before = Tank()->now_hp = Tank()->max_hp = 1000.0f;
    game.Step(1);
    game.StepSeconds(2.0);
    EXPECT_LT(Tank()->now_hp, before);
    EXPECT_GE(Tank()->now_hp, before - 18.0f) << "one rocket, 15 ± 3";
    EXPECT_LE(Tank()->now_hp, before - 12.0f);
    (void)gun;
}

}  // namespace ironlane
