/*
 * Deals random skills onto cards and handles the redraw, back and video buttons. Init finds the
 * widgets, collects the cards and connects to the video service; Start wires the buttons.
 * SetSkills serves both to open the screen and to redraw, and records its picks in skill_idx. For
 * a video, OnAskVideo leaves a tag in GameController::adStr, and OnVideoEnded grants the whole
 * offer only if it finds that tag.
 */
#include "ui/SkillSelect_state.h"

#include <algorithm>

#include "camera/CamFlower.h"
#include "engine/ads/RewardedVideoService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "ui/Item_playerSkill.h"
#include "ui/MsgPop.h"
#include "ui/NowSkill_state.h"
#include "ui/Sound_Music_state.h"

namespace ironlane {

namespace {
void SetCaption(engine::Button* b, const char* key) {
    if (!b) return;
    if (auto* t = b->gameObject()->GetComponentInChildren<engine::Text>(true))
        t->SetText(Const::GetText(key));
}
}  // namespace

void SkillSelect_state::Init() {
    skillHolder = GameTools::FindObject<engine::Transform>(transform(), "SkillsHolder");
    btn_randSkill = GameTools::FindObject<engine::Button>(transform(), "btn_randSkill");
    btn_ad_GetAll = GameTools::FindObject<engine::Button>(transform(), "btn_ADgetAll");
    btn_skillBack = GameTools::FindObject<engine::Button>(transform(), "btn_back");
    SetCaption(btn_randSkill, "btn_randSkill");
    SetCaption(btn_ad_GetAll, "btn_ad_GetAll");
    item_skills.clear();
    if (skillHolder) {
        // Only cards switched on at this moment are collected; SetSkills deals to these alone, in
        // this order.
        for (Item_playerSkill* card :
             skillHolder->gameObject()->GetComponentsInChildren<Item_playerSkill>(true))
            if (card->gameObject()->activeSelf()) item_skills.push_back(card);
    }
    skill_idx.clear();
    // A rebuilt registry runs this again: the new connections replace the old ones, so every video
    // is heard once.
    auto& ads = engine::RewardedVideoService::global();
    availability_ = ads.onAvailabilityChanged.Connect(this, &SkillSelect_state::OnAvailabilityChanged);
    videoEnded_ = ads.onVideoEnded.Connect(this, &SkillSelect_state::OnVideoEnded);
}

void SkillSelect_state::OnDestroy() {
    // The video service is global, so the connections are dropped here to keep its events from
    // reaching a destroyed screen.
    availability_.Reset();
    videoEnded_.Reset();
}

void SkillSelect_state::Start() {
    if (btn_randSkill) btn_randSkill->onClick.Add(this, &SkillSelect_state::SetSkills);
    if (btn_skillBack) btn_skillBack->onClick.Add(this, &SkillSelect_state::OnBack);
    if (btn_ad_GetAll) {
        btn_ad_GetAll->onClick.Add(this, &SkillSelect_state::OnAskVideo);
        // An endless pulse: one second to scale 1.2, one second back.
        engine::Tweens::Scale(btn_ad_GetAll->transform(), 1.2f, 1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetEase(engine::Ease::Linear);
    }
}

void SkillSelect_state::OnEnable() {
    if (CamFlower* cam = GameTools::Init()->camFlower) cam->SelectSkillCamPos();
}

void SkillSelect_state::SetSkills() {
    // The way back leads to the main buttons, so it is offered only while no game is running.
    if (btn_skillBack) btn_skillBack->gameObject()->SetActive(!GameController::isGaming);
    gameObject()->SetActive(true);
    // The previous picks must go first, because acceptable refuses whatever is still listed here.
    skill_idx.clear();
    const auto& offer = GameController::playerTankSkills;
    const int count = static_cast<int>(offer.size());
    // An index is refused if its skill is owned or already on an earlier card of this offer. The
    // index is cast straight to Skill, so the order of playerTankSkills has to match the enum
    // values.
    auto acceptable = [&](int p) {
        bool owned = std::find(NowSkill_state::now_skills.begin(), NowSkill_state::now_skills.end(),
                               static_cast<Skill>(p)) != NowSkill_state::now_skills.end();
        return !owned && std::find(skill_idx.begin(), skill_idx.end(), p) == skill_idx.end();
    };
    // With four skills, two of them owned, and three cards, the first two cards take the remaining
    // two and the third is hidden. A hidden card is switched on again by a later offer that has a
    // skill for it.
    for (Item_playerSkill* card : item_skills) {
        // A long game can own nearly every skill: a card with nothing left to show is hidden
        // instead of drawing for ever.
        bool any = false;
        for (int p = 0; p < count && !any; ++p) any = acceptable(p);
        card->gameObject()->SetActive(any);
        if (!any) continue;
        // Draws again until an index is acceptable, which gives each remaining skill the same
        // chance. The scan above guarantees that one exists, so the loop can end; it also keeps an
        // empty offer from reaching the draw with the range 0 to -1.
        while (true) {
            int p = engine::Random::global().RangeInclusive(0, count - 1);
            engine::Log::Info(std::to_string(p));
            if (!acceptable(p)) continue;
            skill_idx.push_back(p);
            card->SetState(offer[static_cast<size_t>(p)]);
            break;
        }
    }
    if (auto* bgm = GameTools::Init()->bgm) bgm->SetEnabled(true);
}

void SkillSelect_state::GetAllSkills() {
    // A card that SetSkills hid received no skill in this offer, so it is passed over. The game
    // starts only after all the others have been taken.
    for (Item_playerSkill* card : item_skills)
        if (card->gameObject()->activeSelf()) card->TakeSkill();
    if (GameController* gc = GameController::Init()) gc->OnGameStart();
}

void SkillSelect_state::OnAskVideo() {
    auto& ads = engine::RewardedVideoService::global();
    if (!ads.IsRewardedVideoAvailable()) {
        MsgPop::Show("Oops! seems the Ads are still loading", 2.0f);
        return;
    }
    // The tag must be in place before the video starts, since OnVideoEnded has nothing else to
    // tell what the video was for.
    GameController::adStr = "skill";
    ads.ShowRewardedVideo();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature of the video service's event
void SkillSelect_state::OnVideoEnded(std::string) {
    engine::Log::Info(GameController::adStr + "*** 放完了");
    // A video shown under another tag is ignored here. Clearing the tag after the grant keeps a
    // further end event from taking the offer twice.
    if (GameController::adStr == "skill") {
        GetAllSkills();
        GameController::adStr.clear();
    }
}

void SkillSelect_state::OnAvailabilityChanged(bool) {
    if (btn_ad_GetAll) btn_ad_GetAll->SetInteractable(true);
}

// Leaves without taking a skill or starting a game; the main buttons, the sound panel and the
// camera are each handled only if the registry has them.
void SkillSelect_state::OnBack() {
    GameTools* tools = GameTools::Init();
    gameObject()->SetActive(false);
    if (tools->mainBtns_root) tools->mainBtns_root->SetActive(true);
    if (tools->sound_Music_State) tools->sound_Music_State->gameObject()->SetActive(true);
    if (tools->camFlower) tools->camFlower->PrepareCamPos();
}

}  // namespace ironlane
