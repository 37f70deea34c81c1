#pragma once
#include <vector>

#include "engine/event/Connection.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Button;
}

namespace ironlane {

class Item_playerSkill;

// The skill-selection screen: a random offer of skills, one per card; take one, draw again, or
// watch a rewarded video to take them all.
class SkillSelect_state : public engine::Behaviour {
    ENGINE_COMPONENT(SkillSelect_state)
public:
    engine::Transform* skillHolder = nullptr;
    std::vector<Item_playerSkill*> item_skills;
    engine::Button* btn_randSkill = nullptr;
    engine::Button* btn_ad_GetAll = nullptr;
    engine::Button* btn_skillBack = nullptr;
    std::vector<int> skill_idx;

    // Called by the registry whenever it is built.
    void Init();
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Shows the screen with a fresh offer.
    void SetSkills();
    // Takes every offered skill.
    void GetAllSkills();

private:
    void OnBack();
    void OnAskVideo();
    void OnVideoEnded(std::string s);
    void OnAvailabilityChanged(bool available);
    // The video service's events, each heard once however often the registry is built.
    engine::Connection availability_, videoEnded_;
};

}  // namespace ironlane
