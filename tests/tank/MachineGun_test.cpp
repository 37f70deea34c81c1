// The machine gun: bursts, heat, overheat, spread and the three shot sounds.
#include <cmath>
#include <map>
#include <set>

#include "tank/MGUnit.h"
#include "tests/units/CombatFixture.h"

namespace ironlane {

using engine::Vector3;

class MachineGunTest : public CombatTest {
protected:
    MGUnit* Gun() { return Tank()->player_MGUnit_R; }
    int Bullets() {
        int n = 0;
        for (engine::GameObject* go : Named("Bullet_player"))
            if (go->activeSelf()) ++n;
        return n;
    }
    // Steps until the gun's heat changes by a shot (at most `frames`), returns the heat then.
    float NextShotHeat(MGUnit* g, int frames = 30) {
        const int shots = Bullets();
        for (int i = 0; i < frames && Bullets() == shots; ++i) game.Step(1);
        return g->now_oh;
    }
};

TEST_F(MachineGunTest, ABurstGainsAboutAThirdPerShotAndStopsWithTheHissAboveTheLimit) {
    MGUnit* g = Gun();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(g->one_shoot_cost, 0.65f);  // 0.5 + the interval, once
    g->overheat_time = 10.0f;
    g->FireSwitch();
    EXPECT_TRUE(g->shooting);
    EXPECT_FLOAT_EQ(g->now_oh, 0.65f);  // the first shot comes at once
    float last = g->now_oh;
    for (int i = 0; i < 10; ++i) {
        float h = NextShotHeat(g);
        EXPECT_NEAR(h - last, 0.65f - 2.4f * 0.15f, 0.03f);
        last = h;
    }
    for (int i = 0; i < 2000 && g->shooting; ++i) game.Step(1);
    EXPECT_FALSE(g->shooting);
    EXPECT_GT(g->now_oh, g->overheat_time);
    EXPECT_EQ(CountActive("au_chiii"), 1);
    // A switch right after the overheat fires one shot and stops again.
    game.Step(1);
    ASSERT_TRUE(g->canshoot);
    const int before = Bullets();
    g->FireSwitch();
    EXPECT_FALSE(g->shooting);
    EXPECT_EQ(Bullets(), before + 1);
}

TEST_F(MachineGunTest, OneShotJustBelowTheLimit) {
    MGUnit* g = Gun();
    g->now_oh = g->overheat_time - 0.3f;
    g->FireSwitch();
    EXPECT_FALSE(g->shooting);
    EXPECT_FALSE(g->canshoot);
    EXPECT_EQ(Bullets(), 1);
    g->FireSwitch();  // nothing until the next frame's cooling
    EXPECT_EQ(Bullets(), 1);
}

TEST_F(MachineGunTest, SwitchTogglesAndHoldStops) {
    MGUnit* g = Gun();
    g->FireSwitch();
    game.StepSeconds(0.5);
    g->FireSwitch();
    EXPECT_FALSE(g->shooting);
    const int shots = Bullets();
    game.StepSeconds(0.5);
    EXPECT_EQ(Bullets(), shots);
    g->FireSwitch();
    g->Hold();
    EXPECT_FALSE(g->shooting);
    // Cooling: from 10 to 0 in a little over 4 s.
    g->now_oh = 10.0f;
    game.StepSeconds(4.0);
    EXPECT_GT(g->now_oh, 0.0f);
    game.StepSeconds(0.25);
    EXPECT_EQ(g->now_oh, 0.0f);
    EXPECT_EQ(g->GetSelfTag(), "Player");
}

TEST_F(MachineGunTest, SpreadOnlyWithOffsets) {
    MGUnit* g = Gun();
    g->overheat_time = 2000.0f;
    const Vector3 fwd = g->shoot_pos->forward();
    g->FireSwitch(0.0f, 0.0f);
    game.StepSeconds(1.0);
    g->Hold();
    int straight = 0;
    for (engine::GameObject* go : Named("Bullet_player")) {
        if (!go->activeSelf()) continue;
        EXPECT_EQ(go->GetComponent<ProjectileUnit>()->fly_dir, fwd);
        ++straight;
    }
    EXPECT_GT(straight, 3);  // a second of fire is several shots
    game.StepSeconds(3.0);   // the shots are gone
    g->FireSwitch(-0.04f, 0.04f);
    game.StepSeconds(1.0);
    g->Hold();
    std::set<float> xs;
    for (engine::GameObject* go : Named("Bullet_player")) {
        if (!go->activeSelf()) continue;
        const Vector3 d = go->GetComponent<ProjectileUnit>()->fly_dir;
        EXPECT_LE(std::fabs(d.x - fwd.x), 0.04f + 1e-6f);
        EXPECT_FLOAT_EQ(d.z, fwd.z);  // only the sideways part is drawn, not renormalised
        xs.insert(d.x);
    }
    EXPECT_GT(xs.size(), 3u);
}

TEST_F(MachineGunTest, TheThreeShotSoundsAreEquallyLikely) {
    MGUnit* g = Gun();
    g->overheat_time = 2000.0f;  // above the heat ceiling: it never overheats
    g->shoot_intrv = 0.001f;     // a shot every frame
    // Count the sound objects switched on each frame.
    std::map<std::string, int> count;
    std::set<const engine::GameObject*> on;
    const int kShots = 1500;
    g->FireSwitch();
    for (int frame = 0; frame < kShots; ++frame) {
        std::set<const engine::GameObject*> now;
        if (engine::GameObject* holder = game.Find("au"))
            for (engine::Transform* t : holder->transform()->children())
                if (t->gameObject()->activeSelf()) {
                    now.insert(t->gameObject());
                    if (!on.count(t->gameObject())) ++count[t->name()];
                }
        on = now;
        game.Step(1);
    }
    const int total = count["au_mg1"] + count["au_mg2"] + count["au_mg3"];
    ASSERT_GT(total, kShots * 9 / 10);
    for (const char* name : {"au_mg1", "au_mg2", "au_mg3"})
        EXPECT_NEAR(count[name], total / 3.0, 5.0 * std::sqrt(total * 2.0 / 9.0)) << name;
}

}  // namespace ironlane
