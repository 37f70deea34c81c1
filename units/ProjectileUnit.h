#pragma once
#include <functional>
#include <string>

#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "units/TrailHook.h"
#include "units/UnTagedUnit.h"

namespace ironlane {

// A shot: a shell, a machine-gun bullet or a rocket. Spawned from the pool "pool" by Fire, flies
// straight ahead at fly_speed, and goes back to the pool after lastTime seconds of game time or at
// once when it touches a unit of the other side; then it reports the hit to whoever fired it and
// leaves an impact effect where its look-ahead ray last met something.
class ProjectileUnit : public UnTagedUnit {
    ENGINE_COMPONENT(ProjectileUnit)
public:
    // The hit report: (damage roll of the shot, hit unit's hit points, hit unit's kill hint).
    using HitReport = std::function<void(float, float, std::string)>;

    // Looks ahead of the shot along its flight, in world units.
    static constexpr float kLookAhead = 2.0f;

    float fly_speed = 20.0f;
    // The direction given when fired (the flight follows the object's own forward axis).
    engine::Vector3 fly_dir;
    HitReport onHitEvent;
    // Side tag given by the tagged form of Fire.
    std::string this_tag;
    engine::RaycastHit hitinfo;
    // Impact effect chosen by the last look-ahead that found something (a template path).
    std::string hitfx;
    // Where the last look-ahead met something; zero when it found nothing.
    engine::Vector3 hitPos;
    engine::Vector3 hitRot;
    TrailHook trail;
    float lastTime = 2.0f;

    // Spawns `projectile` (a template path) from the pool "pool" at `pos` facing `dir`. A `dmg` of
    // 0 keeps the damage the shot has. Returns nullptr if the template cannot be spawned.
    static ProjectileUnit* Fire(const std::string& projectile, engine::Vector3 pos, engine::Vector3 dir,
                                HitReport onHitEvent, float dmg);
    // The same, then the shot's tag and this_tag become `projectilTag`.
    static ProjectileUnit* Fire(const std::string& projectile, engine::Vector3 pos, engine::Vector3 dir,
                                const std::string& projectilTag, HitReport onHitEvent, float dmg);

    // The material of the trail.
    void SetTrilMat(const std::string& mat);
    std::string GetSelfTag() override;
    void OnHitOthers(float other_dmg, float other_hp, Unit* u) override;
    // Starts the task that switches the trail on after the next physics step.
    void OnTrailOn();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Task TrailOn();
    void LookAhead();
    // A plain instance of an effect template at the hit point; nullptr if it cannot be made.
    engine::GameObject* MakeEffect(const std::string& path) const;
};

}  // namespace ironlane
