#pragma once
#include <optional>

#include "engine/scene/Behaviour.h"
#include "game/PlayerTankSkill.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace ironlane {

// One skill card of the skill-selection screen: shows a skill and takes it when tapped.
class Item_playerSkill : public engine::Behaviour {
    ENGINE_COMPONENT(Item_playerSkill)
public:
    engine::Text* txt_sub = nullptr;
    engine::Image* img_skil = nullptr;
    engine::Button* btn_selecter = nullptr;
    std::optional<PlayerTankSkill> skill;

    void Awake() override;
    void OnDestroy() override;
    void Init();
    void SetState(const PlayerTankSkill& s);
    // Steps 1 and 2 of taking the card's skill: to the skills bar and to the tank.
    void TakeSkill();

private:
    void OnSelect();
    bool initDone_ = false;
};

}  // namespace ironlane
