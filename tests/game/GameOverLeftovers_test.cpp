// What one game leaves behind must not reach into the next: a shell still in flight at the game
// over, and an upgrade station the tank never reached.
#include "FlowFixture.h"
#include "engine/core/Log.h"
#include "engine/pool/Pools.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "tank/PlayerTankUnit.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

using engine::Vector3;

class GameOverLeftoversTest : public FlowTest {
protected:
    static constexpr const char* kStation = "UpgradeStation";

    void SetUp() override {
        engine::Log::SetEcho(false);
        Tutorial_state::tutorLv = 5;
        FlowTest::SetUp();
    }
    PlayerTankUnit* Tank() { return GameTools::Init()->player; }
    // A game with no enemies placed: only the test puts things on the track.
    void StartQuietGame() {
        StartGame();
        GameController::init->StopAllTasks();
        GameController::init->ClearAllEnemys();
    }
    int Stations() {
        int n = 0;
        for (engine::GameObject* go : game.scene().allObjects())
            if (go->name() == kStation && !go->isQueuedForDestroy()) ++n;
        return n;
    }
    // Play again: a new game from the game-over screen, with no enemies placed.
    void PlayAgain() {
        Click("Canvas/UI/GamerOverUI/btns/btn_againe");
        Click("Canvas/UI/SelectSkills/SkillsHolder/card_1");
        ASSERT_TRUE(GameController::isGaming);
        GameController::init->StopAllTasks();
    }
    // The new game's tank drives on past the spawn marker's distance (95 ahead) without halting.
    void ExpectDrivesNormally() {
        PlayerTankUnit* t = Tank();
        const float z = t->transform()->position().z;
        game.StepSeconds(12.0);
        EXPECT_EQ(Stations(), 0);
        EXPECT_TRUE(PlayerTankUnit::isPlayerAct);
        EXPECT_EQ(t->nowSpeed, t->move_speed);
        EXPECT_FALSE(Shown("Canvas/UI/SelectSkills"));
        EXPECT_NEAR(t->transform()->position().z - z, 12.0f * t->move_speed, 1.0f);
        EXPECT_EQ(GameController::gameLevel, 1);
    }
};

TEST_F(GameOverLeftoversTest, AShellLandingAfterTheGameOverScoresButPlacesNoStation) {
    StartQuietGame();
    game.StepSeconds(2.5);  // the main gun is loaded and the camera has settled
    PlayerTankUnit* t = Tank();
    GameController::AddScroe(1000 - GameController::score);  // one hit short of the first station
    const Vector3 p = t->transform()->position();
    engine::GameObject* barrier = engine::Pools::Get("pool")->Spawn(
        "Prefab/en_Anti-tank_barrier", {p.x, 0, p.z + 40}, engine::Quaternion::identity());
    ASSERT_NE(barrier, nullptr);
    t->FireCannon(Vector3::forward());
    GameController::onGameOverEvent.Invoke();  // the last tank went down as the shell left
    ASSERT_TRUE(Shown("Canvas/UI/GamerOverUI"));
    game.StepSeconds(2.0);
    ASSERT_GT(GameController::score, 1000) << "the shell must land after the game over";
    EXPECT_EQ(Stations(), 0);
    EXPECT_EQ(GameController::gameLevel, 1);

    PlayAgain();
    ExpectDrivesNormally();
}

TEST_F(GameOverLeftoversTest, AStationTheTankNeverReachedIsGoneWhenTheNextGameStarts) {
    StartQuietGame();
    GameController::AddScroe(1001);
    ASSERT_EQ(Stations(), 1);
    ASSERT_EQ(GameController::gameLevel, 2);
    GameController::onGameOverEvent.Invoke();  // lost before reaching it
    game.Step();
    EXPECT_EQ(Stations(), 1) << "it stands until a new game starts";

    PlayAgain();
    game.Step();
    EXPECT_EQ(Stations(), 0);
    ExpectDrivesNormally();
}

}  // namespace ironlane
