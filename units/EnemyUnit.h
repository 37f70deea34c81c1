#pragma once
#include "engine/scene/Object.h"
#include "units/Unit.h"

namespace engine {
class Slider;
}

namespace ironlane {

// An enemy: tagged "Enemy", full hit points on every spawn, a hit-point bar floating over it on
// the HUD for 6 s after each hit, a hit sound, and destruction when the hit points run out (back
// into the pool, explosion sound, destruction effect, camera shake).
class EnemyUnit : public Unit {
public:
    // Seconds of game time the bar stays up after a hit.
    static constexpr float kBarShowTime = 6.0f;
    // Canvas units the bar floats above the enemy's screen point.
    static constexpr float kBarRaise = 100.0f;

    // This enemy's own bar below the main canvas, destroyed with the enemy; empty if the bar was
    // removed (a weak handle: the bunker destroys its side guns' bars).
    engine::Handle<engine::Slider> hp_bar;
    // The pending hide countdown, 0 if none.
    engine::TaskId hpBarHide = 0;

    std::string GetSelfTag() override;
    void OnHitOthers(float other_dmg, float other_hp, Unit* u) override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The dump also shows the bar (its path, or null) and whether a hide is pending.
    void Reflect(engine::FieldVisitor& v) override;

protected:
    EnemyUnit() = default;

private:
    engine::Task HpBarHide(float t);
    void ShowBar(bool show);
};

}  // namespace ironlane
