#pragma once
#include "engine/scene/Behaviour.h"

namespace ironlane {

// The camera rig. For now each view puts the camera holder straight onto its anchor.
class CamFlower : public engine::Behaviour {
    ENGINE_COMPONENT(CamFlower)
public:
    void Awake() override;
    void LateUpdate() override;

    void PrepareCamPos();
    void StartGameCamPos();
    void SelectSkillCamPos();
    void ToAimCamPos();
    void ToNormalCamPos();
    // The main gun's kick, an enemy's destruction, a hit on the tank.
    void CannonRecoil();
    void CamShake();
    void PlayerHited();

private:
    void SnapTo(engine::Transform* anchor);
    engine::Transform* mainCamTr = nullptr;
    engine::Transform* player_tran = nullptr;
    engine::Transform* start_tran = nullptr;
    engine::Transform* skill_tran = nullptr;
    engine::Transform* aim_tran = nullptr;
    engine::Transform* nomal_tran = nullptr;
    float offsetZ_ = 0.0f;  // the rig's start distance from the tank along the track
};

}  // namespace ironlane
