#pragma once
#include <string>

#include "engine/event/Event.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/Behaviour.h"

namespace ironlane {

// Anything that deals or takes damage. Its side is its object tag: "Player" or "Enemy". When two
// units of opposite sides touch, each one hears of it through its own trigger contact and raises
// its OnHitOthersEvent with the other's damage roll, the other's hit points and the other unit.
class Unit : public engine::Behaviour {
public:
    float now_hp = 100.0f;
    float max_hp = 100.0f;
    // Damage dealt to a unit of the other side on contact (ramming damage for tank and enemies).
    float dmg_base = 0.0f;
    std::string unitName;
    // Shown in the tank's hint line when one of its shots hits this unit.
    std::string unitKillHint;
    // Half-width of the damage roll's spread.
    float randcof = 0.0f;
    // (other_dmg, other_hp, u): raised by the contact rule.
    engine::Event<float, float, Unit*> OnHitOthersEvent;
    // Template of the effect made where this unit is destroyed or hits (a resource path).
    std::string desFx;

    // The start hook: gives the object the tag of GetSelfTag().
    void Start() override;
    // The side tag this class gives its objects; empty here.
    virtual std::string GetSelfTag();
    // The class's reaction to a contact with a unit of the other side. Nothing here.
    virtual void OnHitOthers(float other_dmg, float other_hp, Unit* u);

    // The damage roll: dmg_base plus a uniform draw from [-randcof, randcof]; every call draws anew.
    float GetDmg() const;
    // "Enemy" for a "Player" object, "Player" for an "Enemy" one, else "unknow".
    std::string GetTargetTag() const;
    // The layer of that tag as a mask, resolved once: units test it every frame.
    engine::LayerMask GetTargetMask() const;

    // The contact rule.
    void OnTriggerEnter(engine::Collider* other) override;
    void Reflect(engine::FieldVisitor& v) override;

protected:
    Unit() = default;
    // Whether the other object's tag (`other_dmg`) is this unit's target side; "unknow" is logged.
    bool GetHitDetection(const std::string& other_dmg) const;
};

}  // namespace ironlane
