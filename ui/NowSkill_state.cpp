#include "ui/NowSkill_state.h"

namespace ironlane {

std::vector<Skill> NowSkill_state::now_skills;
engine::Callback<const PlayerTankSkill&, engine::RectTransform*> NowSkill_state::onUpdatePlayerNowSkill;

void NowSkill_state::ResetClassState() {
    now_skills.clear();
    onUpdatePlayerNowSkill.Clear();
}

void NowSkill_state::Init() {
    engine::Handle<NowSkill_state> self(this);
    onUpdatePlayerNowSkill = [self](const PlayerTankSkill& s, engine::RectTransform* from) {
        if (self) self->AddSkill(s, from);
    };
}

void NowSkill_state::AddSkill(const PlayerTankSkill& s, engine::RectTransform*) {
    now_skills.push_back(s.skill);
}

void NowSkill_state::ResetSkills() {
    now_skills.clear();
}

}  // namespace ironlane
