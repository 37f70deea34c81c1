#pragma once
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/event/Callback.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "game/PlayerTankSkill.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace ironlane {

// The current-skills bar: a row of icons on the in-game display, one per skill owned in this
// game. Each skill taken flies as a copy of the bar's icon template from its card to the next free
// slot, shrinking to the icon size on the way. The row has no limit and does not wrap.
class NowSkill_state : public engine::Behaviour {
    ENGINE_COMPONENT(NowSkill_state)
public:
    static constexpr float kFlyTime = 1.0f;
    static constexpr float kSlotGap = 20.0f;  // reference pixels between two icons

    // The skills owned in this game, in the order taken (OneMoreLife may come more than once).
    static std::vector<Skill> now_skills;
    // The icon copies now in the row, in the order added; empty handles once destroyed.
    static std::vector<engine::Handle<engine::GameObject>> skills;
    // The bar's intake of a chosen skill and the rectangle of the card it came from.
    static engine::Callback<const PlayerTankSkill&, engine::RectTransform*> onUpdatePlayerNowSkill;
    static void ResetClassState();

    engine::GameObject* _skill = nullptr;  // the icon template "img_skill": its place is the first slot
    engine::Vector2 img_skillSize;         // the template's size, the icons' size in the row

    // Finds and hides the template and makes this bar the intake.
    void Init();
    // The world position of the next free slot.
    engine::Vector3 NextSkill_imgPos() const;
    // Empties the row: a game is prepared or over.
    static void ResetSkills();

    void Reflect(engine::FieldVisitor& v) override;

private:
    void UpdatePlayerNowSkill(const PlayerTankSkill& s, engine::RectTransform* rt);
};

}  // namespace ironlane
