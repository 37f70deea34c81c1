/*
 * Holds one skill, shows its sprite and text, and on a click hands the skill over and starts the
 * game. SetState fills the card; OnSelect then runs TakeSkill followed by OnGameStart, and a card
 * that was never filled ignores clicks.
 */
#include "ui/Item_playerSkill.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "tank/PlayerTankUnit.h"
#include "ui/NowSkill_state.h"

namespace ironlane {

void Item_playerSkill::Awake() {
    Init();
    if (btn_selecter) btn_selecter->onClick.Add(this, &Item_playerSkill::OnSelect);
}

void Item_playerSkill::OnDestroy() {
    if (btn_selecter) btn_selecter->onClick.Remove(this, &Item_playerSkill::OnSelect);
}

void Item_playerSkill::Init() {
    // Awake and SetState both call this, so a card can be filled before it wakes and the lookups
    // still run once.
    if (initDone_) return;
    initDone_ = true;
    txt_sub = GameTools::FindObject<engine::Text>(transform(), "Label");
    img_skil = gameObject()->GetComponent<engine::Image>();
    btn_selecter = gameObject()->GetComponent<engine::Button>();
}

void Item_playerSkill::SetState(const PlayerTankSkill& s) {
    Init();
    skill.emplace(s);
    if (img_skil) img_skil->SetSprite(s.spr_skill);
    if (txt_sub) txt_sub->SetText(s.skillSub);
}

void Item_playerSkill::TakeSkill() {
    if (!skill) return;
    if (NowSkill_state::onUpdatePlayerNowSkill)
        NowSkill_state::onUpdatePlayerNowSkill.Invoke(*skill,
                                                      dynamic_cast<engine::RectTransform*>(transform()));
    // Duplicates are not filtered: taking the same card twice adds its skill twice.
    PlayerTankUnit::tankSkills.push_back(skill->skill);
}

void Item_playerSkill::OnSelect() {
    if (!skill) return;
    TakeSkill();
    // Comes after TakeSkill so that tankSkills already holds the skill when the game starts.
    if (GameController* gc = GameController::Init()) gc->OnGameStart();
}

}  // namespace ironlane
