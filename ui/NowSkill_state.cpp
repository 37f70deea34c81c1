/*
 * Turns each chosen skill into an icon in a row and an entry in a class-wide list. Init hides the
 * icon template and installs the callback through which skills arrive, so it has to run before the
 * first one. Each call then clones the template, flies the copy from the card to its slot and
 * extends both lists. The length of now_skills alone decides where the next slot lies, so both
 * lists are emptied together.
 */
#include "ui/NowSkill_state.h"

#include "engine/assets/ObjectCloner.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Const.h"
#include "game/GameTools.h"

namespace ironlane {

std::vector<Skill> NowSkill_state::now_skills;
std::vector<engine::Handle<engine::GameObject>> NowSkill_state::skills;
engine::Callback<const PlayerTankSkill&, engine::RectTransform*> NowSkill_state::onUpdatePlayerNowSkill;

void NowSkill_state::ResetClassState() {
    now_skills.clear();
    skills.clear();
    onUpdatePlayerNowSkill.Clear();
}

void NowSkill_state::Init() {
    _skill = GameTools::FindObject(transform(), "img_skill");
    if (_skill) {
        // Read once from the template, this is the size at which each flying copy ends.
        if (auto* rt = dynamic_cast<engine::RectTransform*>(_skill->transform())) img_skillSize = rt->size();
        _skill->SetActive(false);
    }
    // The callback is class-wide and can outlive this bar, so it holds a handle: once the bar is
    // gone, a call does nothing.
    engine::Handle<NowSkill_state> self(this);
    onUpdatePlayerNowSkill = [self](const PlayerTankSkill& s, engine::RectTransform* rt) {
        if (self) self->UpdatePlayerNowSkill(s, rt);
    };
}

engine::Vector3 NowSkill_state::NextSkill_imgPos() const {
    if (!_skill) return transform()->position();
    engine::Vector3 first = _skill->transform()->position();
    if (now_skills.empty()) return first;
    auto* rt = dynamic_cast<const engine::RectTransform*>(_skill->transform());
    float width = rt ? rt->rect().width : 0.0f;
    // With two skills owned and icons 100 wide, the offset is 2 * (20 + 100) = 240, times the
    // coefficient; with none owned the template's own place is returned above.
    float step = static_cast<float>(now_skills.size()) * (kSlotGap + width) * Const::GetW_Coefficient();
    return first + engine::Vector3{step, 0.0f, 0.0f};
}

void NowSkill_state::UpdatePlayerNowSkill(const PlayerTankSkill& s, engine::RectTransform* rt) {
    if (!_skill) return;
    engine::GameObject* copy = engine::ObjectCloner::Clone(_skill, transform());
    if (!copy) return;
    auto* icon = dynamic_cast<engine::RectTransform*>(copy->transform());
    // Over the card it came from, as large as the card.
    if (rt) {
        copy->transform()->SetPosition(rt->position());
        if (icon) icon->SetSizeDelta(rt->size());
    }
    // The target is taken before the skill is counted, so the first skill goes to the first slot.
    engine::Vector3 target = NextSkill_imgPos();
    engine::Tweens::Move(copy->transform(), target, kFlyTime);
    if (icon)
        engine::Tweens::Vector2To(
            icon, [icon] { return icon->sizeDelta(); }, [icon](engine::Vector2 v) { icon->SetSizeDelta(v); },
            img_skillSize, kFlyTime);
    if (auto* image = copy->GetComponent<engine::Image>()) image->SetSprite(s.spr_skill);
    copy->SetActive(true);
    now_skills.push_back(s.skill);
    skills.emplace_back(copy);
}

void NowSkill_state::ResetSkills() {
    // Handles of icons that are already gone are empty and are skipped.
    for (const auto& h : skills)
        if (engine::GameObject* go = h.get(); go && go->scene()) go->scene()->Destroy(go);
    skills.clear();
    now_skills.clear();
}

void NowSkill_state::Reflect(engine::FieldVisitor& v) {
    v.Ref("_skill", _skill);
    v.Field("img_skillSize", img_skillSize);
}

}  // namespace ironlane
