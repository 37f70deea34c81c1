#pragma once
#include <vector>

#include "engine/event/Callback.h"
#include "engine/scene/Behaviour.h"
#include "game/PlayerTankSkill.h"

namespace engine {
class RectTransform;
}

namespace ironlane {

// The current-skills bar: the skills owned in this game.
class NowSkill_state : public engine::Behaviour {
    ENGINE_COMPONENT(NowSkill_state)
public:
    static std::vector<Skill> now_skills;
    // The bar's intake of a chosen skill and the rectangle of the card it came from.
    static engine::Callback<const PlayerTankSkill&, engine::RectTransform*> onUpdatePlayerNowSkill;
    static void ResetClassState();

    void Init();
    // A game's end: no skill is owned any more.
    static void ResetSkills();

private:
    void AddSkill(const PlayerTankSkill& s, engine::RectTransform* from);
};

}  // namespace ironlane
