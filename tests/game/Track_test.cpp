// The world around the tank: enemy placement, the difficulty level, the floor leap-frog, clean-up.
#include "FlowFixture.h"
#include "engine/scene/Scene.h"
#include "game/GameTools.h"

namespace ironlane {

TEST(SpawnWait, BaseIntervalPlusDrawKeptWithinBounds) {
    struct Case {
        float base, draw, wait;
    };
    for (Case c : {Case{0.8f, -0.5f, 0.3f}, Case{0.3f, -0.5f, 0.05f}, Case{2.2f, 0.5f, 2.7f},
                   Case{120.0f, 0.0f, 100.0f}})
        EXPECT_NEAR(GameController::SpawnWait(c.base, c.draw), c.wait, 1e-6) << c.base << " " << c.draw;
}

TEST_F(FlowTest, EnemiesArePlacedAheadWithinTheLaneAtTheirIntervals) {
    StartGame();
    GameController* gc = GameController::Init();
    EXPECT_FLOAT_EQ(gc->refreshTime(gc->en_barrier), 2.2f);
    EXPECT_FLOAT_EQ(gc->refreshTime(gc->en_ZeroFighter), 20.0f);
    game.StepSeconds(11.0);
    // About one barrier per 2.2 s (each wait 1.7 .. 2.7 s) and one gun per 5 s.
    int barriers = Spawned("en_Anti-tank_barrier");
    EXPECT_GE(barriers, 4);
    EXPECT_LE(barriers, 6);
    EXPECT_GE(Spawned("en_ATGUN"), 1);
    EXPECT_LE(Spawned("en_ATGUN"), 2);
    EXPECT_EQ(Spawned("en_ZeroFighter"), 0);
    float tankZ = game.Find("Player")->transform()->position().z;
    for (engine::Transform* t : game.Find("pool")->transform()->children()) {
        if (!t->gameObject()->activeSelf()) continue;
        EXPECT_LE(std::abs(t->position().x), GameController::pos_limt + 1e-4f);
        EXPECT_GT(t->position().z, tankZ);
    }
}

TEST_F(FlowTest, NothingIsPlacedWhileTheTankIsNotActive) {
    StartGame();
    PlayerTankUnit::isPlayerAct = false;
    game.StepSeconds(8.0);
    EXPECT_EQ(Spawned("en_Anti-tank_barrier"), 0);
    PlayerTankUnit::isPlayerAct = true;  // the timers kept running
    game.StepSeconds(3.0);
    EXPECT_GE(Spawned("en_Anti-tank_barrier"), 1);
}

TEST_F(FlowTest, AScoreJumpGoesStraightToItsLevelWithOneStation) {
    StartGame();
    GameController::AddScroe(900 - GameController::score);
    EXPECT_EQ(GameController::gameLevel, 1);
    GameController::AddScroe(2600);  // 900 → 3500
    EXPECT_EQ(GameController::gameLevel, 3);
    auto stations = [&] {
        int n = 0;
        for (engine::GameObject* go : game.scene().allObjects())
            if (go->name() == "UpgradeStation" && !go->isQueuedForDestroy()) ++n;
        return n;
    };
    EXPECT_EQ(stations(), 1);
    GameController* gc = GameController::Init();
    EXPECT_FLOAT_EQ(gc->refreshTime(gc->en_barrier), 1.0f);
    EXPECT_FLOAT_EQ(gc->refreshTime(gc->en_ATgun), 3.6f);
    EXPECT_FLOAT_EQ(gc->refreshTime(gc->en_Bunker), 7.0f);
    EXPECT_FLOAT_EQ(gc->refreshTime(gc->en_ZeroFighter), 10.0f);
    // The spawn tasks stopped: nothing more is placed until the station is passed.
    int before = Spawned("en_Anti-tank_barrier");
    game.StepSeconds(4.0);
    EXPECT_EQ(Spawned("en_Anti-tank_barrier"), before);
    // More score within the same level changes nothing.
    GameController::AddScroe(1000);
    EXPECT_EQ(GameController::gameLevel, 3);
    EXPECT_EQ(stations(), 1);
    // Levels 5 and 6 keep the tasks and bring no station.
    GameController::AddScroe(12001 - GameController::score);
    EXPECT_EQ(GameController::gameLevel, 6);
    EXPECT_EQ(stations(), 1);
    EXPECT_FLOAT_EQ(gc->refreshTime(gc->en_barrier), 0.8f);
}

TEST_F(FlowTest, StandingInOneTilesBoxMovesTheOtherTileOnce) {
    engine::Transform* tank = game.Find("Player")->transform();
    engine::Transform* floor1 = game.Find("Floors/Floor_1")->transform();
    engine::Transform* floor2 = game.Find("Floors/Floor_2")->transform();
    float length = floor1->localScale().z;
    // Out of both boxes for a frame arms the leap-frog; then stand on tile 2's detector.
    tank->SetPosition({0, 0, length * 0.5f});
    game.Step(2);
    tank->SetPosition(game.Find("Floors/Floor_2/Chag_Detec")->transform()->position());
    game.Step(1);
    EXPECT_NEAR(floor1->position().z, floor2->position().z + length, 1e-3);
    // Standing still: no second move, even if the tile is put back by hand.
    floor1->SetPosition({0, 0, -1000});
    game.Step(30);
    EXPECT_NEAR(floor1->position().z, -1000, 1e-3);
}

TEST_F(FlowTest, TheCleanUpBoxDespawnsWhatIsLeftBehind) {
    StartGame();
    engine::SpawnPool* pool = engine::Pools::Get("pool");
    engine::Vector3 behind = game.Find("GameController/EnemyUnityDesPos")->transform()->position();
    engine::GameObject* left =
        pool->Spawn("Prefab/en_Anti-tank_barrier", behind, engine::Quaternion::identity());
    engine::GameObject* ahead = pool->Spawn("Prefab/en_Anti-tank_barrier", behind + engine::Vector3{0, 0, 60},
                                            engine::Quaternion::identity());
    game.Step(1);
    EXPECT_FALSE(pool->IsSpawned(left));
    EXPECT_TRUE(pool->IsSpawned(ahead));
}

}  // namespace ironlane
