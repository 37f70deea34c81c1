#pragma once
#include <string>

#include "engine/scene/Behaviour.h"

namespace ironlane {

// Anything that deals or takes damage. Its side is its object tag: "Player" or "Enemy".
class Unit : public engine::Behaviour {
public:
    float now_hp = 100.0f;
    float max_hp = 100.0f;
    float dmg_base = 0.0f;
    std::string unitName;
    std::string unitKillHint;
    float randcof = 0.0f;

    void Reflect(engine::FieldVisitor& v) override;

protected:
    Unit() = default;
};

}  // namespace ironlane
