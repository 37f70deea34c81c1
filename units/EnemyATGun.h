#pragma once
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "units/EnemyAtkUnit.h"

namespace engine {
class Animation;
}

namespace ironlane {

// An anti-tank gun: while the tank is within range it turns its launcher towards the tank, within
// its arc, and plays its attack clip, each pass of which launches one rocket. Also the two side
// guns of a bunker, which narrows their arcs.
class EnemyATGun : public EnemyAtkUnit, public engine::AnimationEventReceiver {
    ENGINE_COMPONENT(EnemyATGun)
public:
    // The attack clip, and the moment of it at which a rocket leaves.
    static constexpr const char* kAtkClip = "en_atk_rocket";
    static constexpr float kLaunchTime = 0.05f;

    // Whether the launch event has been added to the attack clip in this run (the clip is shared by
    // every gun, so once is enough).
    static bool add_anim_e;
    static void ResetClassState();

    // The gun's own animation, taken before its first frame; its default clip is the attack clip.
    engine::Animation* anim = nullptr;
    // Rockets start here and fly along its forward axis (the launcher's child "launch_pos").
    engine::Transform* launch_pos = nullptr;
    // The launcher, the child "AT_rocket": what turns.
    engine::Transform* aT_rocket = nullptr;
    // The tank's x and z at the gun's own height, refreshed every frame.
    engine::Vector3 aim_pos;
    // The launcher's allowed world yaw in degrees: x the lower bound, y the upper.
    engine::Vector2 rota_clamp{90.0f, 270.0f};

    // Launches one rocket; called by the attack clip's event.
    void LaunchRocket();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnAtk(bool b);
};

}  // namespace ironlane
