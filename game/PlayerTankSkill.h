#pragma once
#include <string>

#include "game/Skill.h"

namespace ironlane {

// One entry of the skill list: the skill, its card icon (a sprite path) and its caption, already
// translated. Made once and never changed.
class PlayerTankSkill {
public:
    PlayerTankSkill(Skill skill_, std::string spr_skill_, std::string skillSub_)
        : skill(skill_), spr_skill(std::move(spr_skill_)), skillSub(std::move(skillSub_)) {}

    const Skill skill;
    const std::string spr_skill;
    const std::string skillSub;
};

}  // namespace ironlane
