// A scripted game: drive down the lane, steer, shoot a barrier down with the machine gun, then
// read the result from the dump.
#include <cmath>
#include <map>

#include "controls/TouchUtil.h"
#include "engine/assets/JsonWriteVisitor.h"
#include "game/GameController.h"
#include "tank/MGUnit.h"
#include "tests/units/CombatFixture.h"
#include "ui/Item_playerSkill.h"
#include "ui/NowSkill_state.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

using engine::Json;
using engine::Vector3;

namespace {

const Json* DumpObject(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

// What one skill on top of the base values makes of the tank (base values otherwise).
struct Expected {
    float max_hp = 100, gunload_time = 2, aimBlt_time = 1, cannonDmg = 80, overheat = 10, mg_recoil = 0.04f,
          shoot_dmg = 10, repTime = 7, atkRepare = 0;
    bool isDoubleMg = false, isAutoAim = false;
    int life = 2;
};

Expected For(Skill s) {
    Expected e;
    switch (s) {
        case Skill::MaxHPUp:
            e.max_hp = 150;
            break;
        case Skill::CannonCDLow:
            e.gunload_time = 1;
            break;
        case Skill::CannonAimBltUp:
            e.aimBlt_time = 4;
            break;
        case Skill::CannonDmgUp:
            e.cannonDmg = 120;
            break;
        case Skill::MgCDLow:
            e.overheat = 20;
            break;
        case Skill::MgRecoilLow:
            e.mg_recoil = 0, e.isAutoAim = true;
            break;
        case Skill::DoubleMg:
            e.isDoubleMg = true;
            break;
        case Skill::MgDmgUp:
            e.shoot_dmg = 20;
            break;
        case Skill::OneMoreLife:
            e.life = 3;
            break;
        case Skill::RepareTimeLow:
            e.repTime = 4;
            break;
        case Skill::ATKToRepare:
            e.atkRepare = 1.5f;
            break;
    }
    return e;
}

}  // namespace

// Every skill's run, each taking its card through the skill screen.
class CombatRunTest : public CombatTest, public ::testing::WithParamInterface<Skill> {
protected:
    // Clicks the card that offers the skill, drawing again until one does; false if none ever does.
    bool TakeCard(Skill wanted) {
        const std::string holder = "Canvas/UI/SelectSkills/SkillsHolder";
        for (int draw = 0; draw < 60; ++draw) {
            for (engine::Transform* t : game.Find(holder)->transform()->children()) {
                auto* card = t->gameObject()->GetComponent<Item_playerSkill>();
                if (card && t->gameObject()->activeSelf() && card->skill && card->skill->skill == wanted)
                    return game.ClickAndStep(holder + "/" + t->name());
            }
            if (!game.ClickAndStep("Canvas/UI/SelectSkills/btn_randSkill")) return false;
        }
        return false;
    }
};

TEST_P(CombatRunTest, DriveSteerAndShootABarrierDown) {
    // A player who has finished the tutorial: its first step would cover the re-roll button.
    Tutorial_state::tutorLv = 5;
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    ASSERT_TRUE(TakeCard(GetParam()));
    ASSERT_TRUE(GameController::isGaming);
    const Skill taken = GetParam();
    ASSERT_EQ(NowSkill_state::now_skills, std::vector<Skill>{taken});
    PlayerTankUnit* tank = Tank();
    // Only the hits score in this run.
    tank->StopTask(tank->rushingScroe);

    // Down the lane, a swerve to the right, then straight on again.
    const Vector3 start = tank->transform()->position();
    ASSERT_EQ(tank->weels.size(), 10u);
    const engine::Quaternion wheel = tank->weels[0]->localRotation();
    GameTools::Init()->touchUtil->raw_turn_dir = 0.6f;
    game.StepSeconds(0.5);
    GameTools::Init()->touchUtil->raw_turn_dir = 0.0f;
    game.StepSeconds(0.3);
    const Vector3 p = tank->transform()->position();
    EXPECT_GT(p.x, start.x + 1.0f);
    EXPECT_GT(p.z, start.z + 5.0f);
    EXPECT_NEAR(tank->transform()->eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_NE(tank->weels[0]->localRotation(), wheel);  // the wheels turn as it drives

    // A barrier in the tank's line, and the guns' reports counted on the side.
    EnemyUnit* barrier = SpawnEnemy(kBarrier, {p.x, 0, p.z + 25});
    ASSERT_NE(barrier, nullptr);
    const Json where = engine::JsonWriteVisitor::Vec(barrier->transform()->position());
    int reported = 0;
    int hits = 0;
    int key = 0;
    for (MGUnit* g : {tank->player_MGUnit_R, tank->player_MGUnit_L})
        g->onHit.Add(&key, [&](float dmg, float, const std::string&) {
            reported += static_cast<int>(std::trunc(dmg));
            ++hits;
        });
    const int scoreBefore = GameController::score;
    tank->MGFire();  // the tap
    for (int i = 0; i < 600 && Spawned(barrier); ++i) game.Step(1);
    ASSERT_FALSE(Spawned(barrier));
    // The barrier is back in the pool: switched off where it stood (or gone, where pools free
    // what they take back).
    const Json fell = game.Dump();
    int found = 0;
    for (const Json& o : fell["objects"])
        if (o["path"] == "pool/en_Anti-tank_barrier" && o["position"] == where) {
            EXPECT_FALSE(o["active"].get<bool>());
            ++found;
        }
    EXPECT_EQ(found, kPoolsReuse ? 1 : 0);

    tank->MGFire();  // the tap that stops the guns
    EXPECT_FALSE(tank->player_MGUnit_R->shooting);
    game.StepSeconds(2.5);  // the shots in flight land or lapse

    EXPECT_GE(hits, 5);
    const Json dump = game.Dump();
    EXPECT_EQ(dump["state"]["GameController"]["score"].get<int>(), scoreBefore + reported);

    const Expected e = For(taken);
    const Json& t = (*DumpObject(dump, "Player"))["components"]["PlayerTankUnit"];
    const Json& r = (*DumpObject(dump, "Player/MG_r"))["components"]["MGUnit"];
    const Json& tankState = dump["state"]["PlayerTankUnit"];
    EXPECT_FLOAT_EQ(t["max_hp"].get<float>(), e.max_hp);
    EXPECT_FLOAT_EQ(t["gunload_time"].get<float>(), e.gunload_time);
    EXPECT_FLOAT_EQ(t["cannonDmg"].get<float>(), e.cannonDmg);
    EXPECT_FLOAT_EQ(t["repTime"].get<float>(), e.repTime);
    EXPECT_FLOAT_EQ(t["atkRepare"].get<float>(), e.atkRepare);
    EXPECT_EQ(t["isDoubleMg"].get<bool>(), e.isDoubleMg);
    EXPECT_EQ(t["isAutoAim"].get<bool>(), e.isAutoAim);
    EXPECT_FLOAT_EQ(r["overheat_time"].get<float>(), e.overheat);
    EXPECT_FLOAT_EQ(r["shoot_dmg"].get<float>(), e.shoot_dmg);
    EXPECT_FLOAT_EQ(tankState["aimBlt_time"].get<float>(), e.aimBlt_time);
    EXPECT_FLOAT_EQ(tankState["mg_recoil"].get<float>(), e.mg_recoil);
    EXPECT_EQ(tankState["playerLife"].get<int>(), e.life);
}

const char* const kSkillNames[] = {"MaxHPUp",     "CannonCDLow",   "CannonAimBltUp", "CannonDmgUp",
                                   "MgCDLow",     "MgRecoilLow",   "DoubleMg",       "MgDmgUp",
                                   "OneMoreLife", "RepareTimeLow", "ATKToRepare"};

INSTANTIATE_TEST_SUITE_P(EverySkill, CombatRunTest,
                         ::testing::Values(Skill::MaxHPUp, Skill::CannonCDLow, Skill::CannonAimBltUp,
                                           Skill::CannonDmgUp, Skill::MgCDLow, Skill::MgRecoilLow,
                                           Skill::DoubleMg, Skill::MgDmgUp, Skill::OneMoreLife,
                                           Skill::RepareTimeLow, Skill::ATKToRepare),
                         [](const ::testing::TestParamInfo<Skill>& info) {
                             return std::string(kSkillNames[static_cast<int>(info.param)]);
                         });

}  // namespace ironlane
