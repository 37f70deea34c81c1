// An upgrade station on the lane, played through: the tank drives into it, the skill screen opens,
// a tapped card gives control back and enemies are placed again.
#include <algorithm>

#include "FlowFixture.h"
#include "engine/core/Log.h"
#include "ui/NowSkill_state.h"

namespace ironlane {

class UpgradeStationTest : public FlowTest {
protected:
    static constexpr const char* kBarrier = "en_Anti-tank_barrier";
    static constexpr const char* kSkills = "Canvas/UI/SelectSkills";

    engine::GameObject* Tank() { return game.Find("Player"); }
    int Stations() {
        int n = 0;
        for (engine::GameObject* go : game.scene().allObjects())
            if (go->name() == "UpgradeStation" && !go->isQueuedForDestroy()) ++n;
        return n;
    }
    // The farthest placed barrier along the lane, or `from` if none lies beyond it.
    float FarthestBarrier(float from) {
        float z = from;
        if (engine::GameObject* holder = game.Find("pool"))
            for (engine::Transform* t : holder->transform()->children())
                if (t->gameObject()->activeSelf() && t->name() == kBarrier) z = std::max(z, t->position().z);
        return z;
    }
};

TEST_F(UpgradeStationTest, DrivingIntoTheStationOpensTheSkillsAndACardResumesTheGame) {
    engine::Log::SetEcho(false);
    StartGame();
    game.StepSeconds(1.0);
    // Level 2 brings a station ahead and stops the placing until it is passed.
    GameController::AddScroe(1001 - GameController::score);
    ASSERT_EQ(Stations(), 1);

    // The tank drives on by itself until it touches the station.
    for (int i = 0; i < 60 * 30 && !Shown(kSkills); ++i) game.Step(1);
    ASSERT_TRUE(Shown(kSkills)) << "the tank never reached the station";
    EXPECT_FALSE(PlayerTankUnit::isPlayerAct);
    EXPECT_FALSE(Shown("Canvas/Game/PlayerCtrl"));
    EXPECT_FALSE(Shown("Canvas/UI/SelectSkills/btn_back"));  // a game runs: no way back to the title
    EXPECT_TRUE(GameController::isGaming);

    // While the player chooses, the tank stands and nothing new is placed.
    const float stoppedAt = Tank()->transform()->position().z;
    const float farthest = FarthestBarrier(stoppedAt);
    game.StepSeconds(5.0);
    EXPECT_NEAR(Tank()->transform()->position().z, stoppedAt, 0.01f);
    EXPECT_EQ(FarthestBarrier(stoppedAt), farthest);
    EXPECT_EQ(Stations(), 0);  // gone a second after the touch

    Click("Canvas/UI/SelectSkills/SkillsHolder/card_2");
    EXPECT_FALSE(Shown(kSkills));
    EXPECT_TRUE(Shown("Canvas/Game/PlayerCtrl"));
    EXPECT_TRUE(PlayerTankUnit::isPlayerAct);
    EXPECT_EQ(NowSkill_state::now_skills.size(), 2u);  // the start's skill and the station's
    EXPECT_EQ(GameController::gameLevel, 2);

    // Driving again, and the placing has resumed: barriers appear beyond any placed before.
    game.StepSeconds(5.0);
    EXPECT_GT(Tank()->transform()->position().z, stoppedAt + 10.0f);
    EXPECT_GT(FarthestBarrier(stoppedAt), farthest);
}

}  // namespace ironlane
