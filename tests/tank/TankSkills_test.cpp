// The tank's base values and what every skill does to them, alone and compounded.
#include <functional>

#include "tank/MGUnit.h"
#include "tests/units/CombatFixture.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

using engine::Vector3;

// Feeds lists of skills to the tank and reads back the values they leave. NewGame puts a list in
// the static queue PlayerTankUnit::tankSkills and starts a game, after which the tests check the
// tank, its two guns and the static values, and that the queue is empty. Skills gained during a
// game go through the same queue, but OnUpgradeFinish applies them. Static values outlive a single
// game, so each test starts with NewGame.
class TankSkillsTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // Two different names, so that a check on cannonMat or bulletMat shows whether a damage
        // skill changed the material.
        Tank()->bulletMat_n = "Material/bullet_n";
        Tank()->bulletMat_s = "Material/bullet_s";
    }
    // A new game with these skills chosen before it.
    PlayerTankUnit* NewGame(std::vector<Skill> skills) {
        PlayerTankUnit* tank = Tank();
        tank->OnTankReady();
        // Replaces the whole queue, so nothing left from before joins in. It must be filled before
        // OnTankGO, which ends with the skills applied and the queue empty.
        PlayerTankUnit::tankSkills = std::move(skills);
        tank->OnTankGO();
        return tank;
    }
};

TEST_F(TankSkillsTest, NoSkillGivesTheBaseValuesWithOneGunAtTheMiddleMount) {
    Tutorial_state::tutorLv = 5;
    PlayerTankUnit* t = NewGame({});
    MGUnit* r = t->player_MGUnit_R;
    MGUnit* l = t->player_MGUnit_L;
    EXPECT_EQ(t->max_hp, 100.0f);
    EXPECT_EQ(t->now_hp, 100.0f);
    EXPECT_EQ(t->gunload_time, 2.0f);
    EXPECT_EQ(PlayerTankUnit::aimBlt_time, 1.0f);
    EXPECT_EQ(t->cannonDmg, 80.0f);
    EXPECT_EQ(r->overheat_time, 10.0f);
    EXPECT_EQ(l->overheat_time, 10.0f);
    EXPECT_FLOAT_EQ(PlayerTankUnit::mg_recoil, 0.04f);
    EXPECT_EQ(r->shoot_dmg, 10.0f);
    EXPECT_EQ(PlayerTankUnit::playerLife, 2);
    EXPECT_EQ(t->repTime, 7.0f);
    EXPECT_EQ(t->atkRepare, 0.0f);
    EXPECT_FALSE(t->isDoubleMg);
    EXPECT_FALSE(t->isAutoAim);
    EXPECT_EQ(t->cannonMat, "Material/bullet_n");
    EXPECT_EQ(r->bulletMat, "Material/bullet_n");
    // With one gun the left one is switched off, and the right one sits at mgPos_m rather than
    // mgPos_r.
    EXPECT_FALSE(l->gameObject()->activeSelf());
    EXPECT_EQ(r->transform()->localPosition(), t->mgPos_m);
    EXPECT_TRUE(PlayerTankUnit::tankSkills.empty());
}

TEST_F(TankSkillsTest, EverySkillAndItsRepeat) {
    struct Row {
        std::vector<Skill> skills;
        std::function<void(PlayerTankUnit*)> check;
    };
    // Skills listed twice pin how they stack on the base values. Cannon damage goes from 80 to
    // 180, which fits 80 × 1.5 × 1.5; gunload_time goes from 2.0 to 0.5, as two halvings would;
    // playerLife goes from 2 to 4.
    const std::vector<Row> rows = {
        {{Skill::MaxHPUp}, [](PlayerTankUnit* t) { EXPECT_EQ(t->max_hp, 150.0f); }},
        {{Skill::CannonCDLow, Skill::CannonCDLow},
         [](PlayerTankUnit* t) { EXPECT_EQ(t->gunload_time, 0.5f); }},
        {{Skill::CannonAimBltUp, Skill::CannonAimBltUp},
         [](PlayerTankUnit*) { EXPECT_EQ(PlayerTankUnit::aimBlt_time, 16.0f); }},
        {{Skill::CannonDmgUp, Skill::CannonDmgUp},
         [](PlayerTankUnit* t) {
             EXPECT_FLOAT_EQ(t->cannonDmg, 180.0f);
             EXPECT_EQ(t->cannonMat, "Material/bullet_s");
         }},
        {{Skill::MgCDLow, Skill::MgCDLow},
         [](PlayerTankUnit* t) {
             EXPECT_EQ(t->player_MGUnit_R->overheat_time, 40.0f);
             EXPECT_EQ(t->player_MGUnit_L->overheat_time, 40.0f);
         }},
        {{Skill::MgRecoilLow},
         [](PlayerTankUnit* t) {
             EXPECT_EQ(PlayerTankUnit::mg_recoil, 0.0f);
             EXPECT_TRUE(t->isAutoAim);
         }},
        {{Skill::DoubleMg},
         [](PlayerTankUnit* t) {
             EXPECT_TRUE(t->isDoubleMg);
             EXPECT_TRUE(t->player_MGUnit_L->gameObject()->activeSelf());
             EXPECT_EQ(t->player_MGUnit_L->transform()->localPosition(), t->mgPos_l);
             EXPECT_EQ(t->player_MGUnit_R->transform()->localPosition(), t->mgPos_r);
         }},
        {{Skill::MgDmgUp, Skill::MgDmgUp},
         [](PlayerTankUnit* t) {
             // Both guns must take the damage, even though the left one is inactive without
             // DoubleMg.
             for (MGUnit* g : {t->player_MGUnit_R, t->player_MGUnit_L}) {
                 EXPECT_EQ(g->shoot_dmg, 40.0f);
                 EXPECT_EQ(g->bulletMat, "Material/bullet_s");
             }
         }},
        {{Skill::OneMoreLife, Skill::OneMoreLife},
         [](PlayerTankUnit*) { EXPECT_EQ(PlayerTankUnit::playerLife, 4); }},
        {{Skill::RepareTimeLow, Skill::RepareTimeLow},
         [](PlayerTankUnit* t) { EXPECT_EQ(t->repTime, 4.0f); }},
        {{Skill::ATKToRepare, Skill::ATKToRepare}, [](PlayerTankUnit* t) { EXPECT_EQ(t->atkRepare, 1.5f); }},
    };
    for (const Row& row : rows) {
        // Adds the skill's number to a failure message, since all rows share this loop. front()
        // needs every row to list at least one skill.
        SCOPED_TRACE(static_cast<int>(row.skills.front()));
        PlayerTankUnit* t = NewGame(row.skills);
        row.check(t);
        EXPECT_TRUE(PlayerTankUnit::tankSkills.empty());
    }
}

TEST_F(TankSkillsTest, StationSkillsAddToTheGameAndTheNextGameStartsAfresh) {
    PlayerTankUnit* t = NewGame({Skill::CannonDmgUp, Skill::MgRecoilLow});
    // The first CannonDmgUp came with NewGame, the second comes now. 180 needs both steps on the
    // base 80, so OnUpgradeFinish must build on the running values and not start again from the
    // base.
    PlayerTankUnit::tankSkills = {Skill::CannonDmgUp, Skill::DoubleMg};
    t->OnUpgradeFinish();
    EXPECT_FLOAT_EQ(t->cannonDmg, 180.0f);
    EXPECT_TRUE(t->isDoubleMg);
    EXPECT_TRUE(t->isAutoAim);

    t->OnTankOver();
    // An empty list must undo the earlier skills, down to moving the right gun back from mgPos_r
    // to the middle mount.
    t = NewGame({});
    EXPECT_EQ(t->cannonDmg, 80.0f);
    EXPECT_FALSE(t->isAutoAim);
    EXPECT_FLOAT_EQ(PlayerTankUnit::mg_recoil, 0.04f);
    EXPECT_FALSE(t->player_MGUnit_L->gameObject()->activeSelf());
    EXPECT_EQ(t->player_MGUnit_R->transform()->localPosition(), t->mgPos_m);
}

TEST_F(TankSkillsTest, GameOverDropsSkillsNotYetApplied) {
    PlayerTankUnit* t = NewGame({Skill::MaxHPUp});
    // Queued but never applied, as OnUpgradeFinish does not run before the game ends.
    PlayerTankUnit::tankSkills = {Skill::CannonCDLow};
    t->OnTankOver();
    EXPECT_TRUE(PlayerTankUnit::tankSkills.empty());
    EXPECT_EQ(t->max_hp, 150.0f);  // kept until the next game's base values
}

}  // namespace ironlane
