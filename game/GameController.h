#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/event/Callback.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/TweenHandle.h"
#include "game/PlayerTankSkill.h"

namespace engine {
class Collider;
}

namespace ironlane {

// The entry into the game's own logic: moves the game between its screens, keeps the world around
// the tank (follow, clean-up, floor leap-frog, enemy placement, difficulty) and holds the score.
class GameController : public engine::Behaviour {
    ENGINE_COMPONENT(GameController)
public:
    // Class-wide state of a game.
    static GameController* init;
    static std::string adStr;
    static float pos_limt;
    static int gameLevel;
    static bool isGaming;
    static int score;
    static engine::TweenHandle tween_txtFX;
    static engine::Callback<> onGameOverEvent;
    static std::vector<PlayerTankSkill> playerTankSkills;

    // Start values of the class-wide state (a new scene in tests starts from them).
    static void ResetClassState();

    static GameController* Init() { return init; }

    // Set in the scene: the parent of the two floor tiles.
    engine::Transform* floors_holder = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

    void OnGameStart();
    void OnGameInit();
    void OnGameOver();
    void OnGameEnd();

    static void AddScroe(int s);
    // The spawn task for one enemy template (a resource path).
    engine::Task SpownEnemy(std::string em_go);
    void ClearAllEnemys();

    // The wait before the next placement: the base interval plus a draw from [-0.5, 0.5], kept
    // within [0.05, 100] seconds.
    static float SpawnWait(float baseInterval, float draw);
    // The base placement interval of an enemy template.
    float refreshTime(const std::string& enemyTemplate) const;

    // Track and spawning state (public for tests and dumps).
    engine::Transform* floor_1 = nullptr;
    engine::Transform* floor_2 = nullptr;
    std::map<engine::Transform*, engine::Transform*> floor_ctrl;
    float z_offset = 0.0f;
    bool can_detec = false;
    engine::Vector3 _offset;
    engine::Transform* spownPos = nullptr;
    engine::Transform* desPos = nullptr;
    std::string en_barrier, en_ATgun, en_Bunker, en_ZeroFighter, item_upgradeStation;
    std::map<std::string, float> enemyRefershTimes;

private:
    static void SetScore(int v);
    static void ScroeTextFX(const std::string& text);
    static void LevelStep(int newScore);
    void SetStartIntervals();
    void SetIntervals(float barrier, float atGun, float bunker, float fighter);
    void StartSpawnTasks();
    void FollowTank();
    void CleanUp();
    void LeapFrog();
    bool PlayerInBox(engine::Transform* detector);
    // A station the last game left on the track, not yet reached.
    void RemoveUpgradeStation();

    void OnStartButton();
    void OnPauseButton();
    void OnResumeButton();
    void OnBackMainButton();
    void OnBackButton();
    void OnAgainButton();
    void OnEndButton() { OnGameEnd(); }

    std::vector<engine::Collider*> hits_;                // reused by the box queries
    engine::Handle<engine::GameObject> upgradeStation_;  // the station last placed, while it stands
};

}  // namespace ironlane
