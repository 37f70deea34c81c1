#pragma once
#include <string>

#include "engine/core/Vector2.h"
#include "engine/event/Event.h"
#include "engine/scene/Behaviour.h"
#include "game/SideTag.h"

namespace ironlane {

// A machine gun: fires bursts of bullets while switched on, heats up with every shot, cools down
// all the time, and stops its burst when it overheats. The tank carries two; bunkers and planes
// carry the same gun on the enemy side.
class MGUnit : public engine::Behaviour {
    ENGINE_COMPONENT(MGUnit)
public:
    // Heat lost per second of game time.
    static constexpr float kCoolingRate = 2.4f;
    static constexpr float kMaxHeat = 1000.0f;

    SideTag sideTag = SideTag::Player;
    // Heat above which a burst stops.
    float overheat_time = 10.0f;
    // Heat added by one shot; shoot_intrv is added to it once before the gun's first frame.
    float one_shoot_cost = 0.5f;
    // Seconds of game time between two shots.
    float shoot_intrv = 0.15f;
    // Damage given to each bullet.
    float shoot_dmg = 1.0f;
    // Trail material given to each bullet.
    std::string bulletMat;
    // Bullet template (a resource path); set by the owner.
    std::string bullte;
    // Lowest and highest sideways offset added to a bullet's direction.
    engine::Vector2 recoilNum;
    bool canshoot = true;
    // Muzzle: bullets start at its position along its forward axis (the child "shoot_pos").
    engine::Transform* shoot_pos = nullptr;
    float now_oh = 0.0f;
    bool shooting = false;
    // Handed to every bullet as its hit report: (damage, hit unit's hit points, kill hint).
    engine::Event<float, float, std::string> onHit;

    // Burst on if it is off, off if it is on; nothing while canshoot is false.
    void FireSwitch();
    void FireSwitch(float max);
    void FireSwitch(float min, float max);
    // Stops the burst at once.
    void Hold();
    void SetBullte(const std::string& go) { bullte = go; }
    // "Player", "Enemy" or "unknow".
    std::string GetSelfTag() const;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Task Burst();
    void FireOne();
    void PlaySound(const std::string& sound) const;
};

}  // namespace ironlane
