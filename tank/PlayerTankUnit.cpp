#include "tank/PlayerTankUnit.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "ui/SkillSelect_state.h"

namespace ironlane {

bool PlayerTankUnit::isPlayerAct = false;
int PlayerTankUnit::playerLife = 2;
int PlayerTankUnit::playerExtraLife = 1;
std::vector<Skill> PlayerTankUnit::tankSkills;

void PlayerTankUnit::ResetClassState() {
    isPlayerAct = false;
    playerLife = 2;
    playerExtraLife = 1;
    tankSkills.clear();
}

void PlayerTankUnit::Reflect(engine::FieldVisitor& v) {
    v.Field("move_speed", move_speed);
    v.Field("nowSpeed", nowSpeed);
    v.Field("max_hp", max_hp);
    v.Field("now_hp", now_hp);
}

void PlayerTankUnit::Start() {
    gameObject()->SetTag("Player");
    nowSpeed = move_speed;
}

void PlayerTankUnit::FixedUpdate() {
    if (!isPlayerAct) return;
    transform()->Translate(engine::Vector3::forward() * nowSpeed * gameObject()->scene()->time().deltaTime(), true);
}

void PlayerTankUnit::OnTankReady() {
    now_hp = max_hp;
    gameObject()->SetActive(true);
    playerExtraLife = 1;
}

void PlayerTankUnit::OnTankGO() {
    nowSpeed = move_speed;
    isPlayerAct = true;
    playerLife = 2;
    rushingScroe_ = StartTask(RushingScroe());
}

engine::Task PlayerTankUnit::RushingScroe() {
    while (true) {
        co_await engine::WaitSeconds{2.0f};
        if (isPlayerAct) GameController::AddScroe(Const::playerAddScroe);
    }
}

void PlayerTankUnit::OnTankOver() {
    StopAllTasks();
    tankSkills.clear();
    isPlayerAct = false;
    ResetCursor();
}

void PlayerTankUnit::OnUpgradeStation() {
    nowSpeed = 0.0f;
    isPlayerAct = false;
    GameTools* tools = GameTools::Init();
    if (tools->playerCtrl) tools->playerCtrl->SetActive(false);
    if (tools->selectSkills) tools->selectSkills->SetSkills();
}

void PlayerTankUnit::OnUpgradeFinish() {
    isPlayerAct = true;
    nowSpeed = move_speed;
    now_hp = max_hp;
    GameTools* tools = GameTools::Init();
    if (tools->playerCtrl) tools->playerCtrl->SetActive(true);
}

void PlayerTankUnit::ResetCursor() {}

}  // namespace ironlane
