#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/Skill.h"

namespace ironlane {

// The player's tank. For now it drives straight ahead at move_speed while the player is in control;
// the whole tank (parameters, lives, guns, damage) builds on this class.
class PlayerTankUnit : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerTankUnit)
public:
    // Class-wide state of the tank.
    static bool isPlayerAct;
    static int playerLife;
    static int playerExtraLife;
    static std::vector<Skill> tankSkills;
    static void ResetClassState();

    float move_speed = 8.0f;
    float nowSpeed = 0.0f;
    float max_hp = 100.0f;
    float now_hp = 100.0f;

    void Reflect(engine::FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

    void OnTankReady();
    void OnTankGO();
    void OnTankOver();
    void OnUpgradeStation();
    void OnUpgradeFinish();
    void ResetCursor();
    // The distance score: every 2 s of game time under control pays playerAddScroe.
    engine::Task RushingScroe();

private:
    engine::TaskId rushingScroe_ = 0;
};

}  // namespace ironlane
