#pragma once
#include "engine/core/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Camera;
class PostProcessVolume;
}  // namespace engine

namespace ironlane {

// The camera rig: follows the tank while a game runs, glides the camera between five viewpoints
// and adds the gun's recoil, the shake of a destroyed enemy and the hit flash.
class CamFlower : public engine::Behaviour {
    ENGINE_COMPONENT(CamFlower)
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    void PrepareCamPos();
    void SelectSkillCamPos();
    void ToAimCamPos();
    void ToNormalCamPos();
    void StartGameCamPos();
    // The main gun's kick, an enemy's destruction, a hit on the tank.
    void CannonRecoil();
    void CamShake();
    void PlayerHited();

    // The main camera's vertical field of view in degrees.
    float fieldOfView() const { return fov_; }

private:
    void StopMoves();
    // Re-parents the holder to `anchor` keeping its world pose, then tweens it to the local targets.
    void Move(engine::Transform* anchor, engine::Vector3 localPos, engine::Vector3 localEuler, float duration,
              engine::TweenHandle& move, engine::TweenHandle& rot);
    engine::TweenHandle TweenFov(float to, float duration);
    void SetFov(float fov);
    void Circle(engine::Transform* viewpoint, engine::Vector3 tank);

    engine::Vector3 offSet;
    engine::Transform* mainCamTr = nullptr;
    engine::Transform* mainCamera_ = nullptr;  // the camera itself, at the holder's origin
    engine::Camera* camera_ = nullptr;
    engine::PostProcessVolume* renderVolume = nullptr;
    engine::Transform* player_tran = nullptr;
    engine::Transform* start_tran = nullptr;
    engine::Transform* skill_tran = nullptr;
    engine::Transform* aim_tran = nullptr;
    engine::Transform* nomal_tran = nullptr;
    float xRot_start = 0.0f;
    float fov_ = 50.0f;
    engine::TweenHandle twn_aimMove, twn_aimRot, twn_norMove, twn_norRot, twn_preMove, twn_preRot, twn_prefov;
    engine::TweenHandle twn_startMove, twn_startRot, twn_startfov;
    engine::TweenHandle twn_playerHited, twn_camShake;
};

}  // namespace ironlane
