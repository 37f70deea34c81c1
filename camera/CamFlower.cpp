#include "camera/CamFlower.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "tank/PlayerTankUnit.h"

namespace ironlane {

void CamFlower::Awake() {
    mainCamTr = GameTools::FindObject<engine::Transform>(transform(), "Cam");
    player_tran = GameTools::FindObject<engine::Transform>(transform(), "PlayerPos");
    start_tran = GameTools::FindObject<engine::Transform>(transform(), "PlayerPos/StartCamPos");
    skill_tran = GameTools::FindObject<engine::Transform>(transform(), "PlayerPos/SkillCamPos");
    aim_tran = GameTools::FindObject<engine::Transform>(transform(), "AimCamPos");
    nomal_tran = GameTools::FindObject<engine::Transform>(transform(), "NomalCamPos");
    GameTools* tools = GameTools::Init();
    if (tools->player) offsetZ_ = transform()->position().z - tools->player->transform()->position().z;
}

void CamFlower::LateUpdate() {
    GameTools* tools = GameTools::Init();
    if (!tools->player) return;
    engine::Vector3 tank = tools->player->transform()->position();
    if (player_tran) player_tran->SetPosition(tank);
    // The rig follows the tank along the track while a game runs.
    if (GameController::isGaming) {
        engine::Vector3 p = transform()->position();
        transform()->SetPosition({p.x, p.y, tank.z + offsetZ_});
    }
}

void CamFlower::SnapTo(engine::Transform* anchor) {
    if (!mainCamTr || !anchor) return;
    mainCamTr->SetParent(anchor, true);
    mainCamTr->SetLocalPosition(engine::Vector3::zero());
    mainCamTr->SetLocalRotation(engine::Quaternion::identity());
}

void CamFlower::PrepareCamPos() { SnapTo(start_tran); }
void CamFlower::StartGameCamPos() { SnapTo(nomal_tran); }
void CamFlower::SelectSkillCamPos() { SnapTo(skill_tran); }
void CamFlower::ToAimCamPos() { SnapTo(aim_tran); }
void CamFlower::ToNormalCamPos() { SnapTo(nomal_tran); }

}  // namespace ironlane

namespace ironlane {

void CamFlower::CannonRecoil() {
    if (!mainCamTr) return;
    engine::Tweens::KillTweensOf(mainCamTr->gameObject());
    mainCamTr->SetLocalPosition(mainCamTr->localPosition() + engine::Vector3{0, 0, -0.4f});
    engine::Tweens::LocalMove(mainCamTr, engine::Vector3::zero(), 0.25f);
}

void CamFlower::CamShake() {
    if (!mainCamTr) return;
    engine::Tweens::ShakeLocalPosition(mainCamTr, 0.3f, 1.0f, 100).OnComplete([h = engine::Handle<engine::Transform>(mainCamTr)] {
        if (h) h->SetLocalPosition(engine::Vector3::zero());
    });
}

void CamFlower::PlayerHited() {}

}  // namespace ironlane
