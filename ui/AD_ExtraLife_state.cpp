#include "ui/AD_ExtraLife_state.h"

#include "camera/CamFlower.h"
#include "engine/ads/RewardedVideoService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Text.h"
#include "game/Const.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "tank/PlayerTankUnit.h"
#include "ui/MsgPop.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

namespace {
constexpr float kTitleOpenTime = 0.4f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseTime = 1.0f;
constexpr float kMusicVolume = 0.1f;
constexpr float kLoadingMsgTime = 2.0f;

void SetCaption(engine::Component* on, const char* key) {
    if (!on) return;
    if (auto* t = on->gameObject()->GetComponentInChildren<engine::Text>(true))
        t->SetText(Const::GetText(key));
}
}  // namespace

void AD_ExtraLife_state::Init() {
    ad_title = GameTools::FindObject<engine::FadeGroup>(transform(), "Image");
    txt_title = GameTools::FindObject<engine::Text>(ad_title ? ad_title->transform() : nullptr, "Text");
    btn_ad_life = GameTools::FindObject<engine::Button>(transform(), "btn_AD_MoreLife");
    btn_giveUp = GameTools::FindObject<engine::Button>(transform(), "btn_back");

    if (txt_title) txt_title->SetText(Const::GetText("txt_ad_lifeTips"));
    SetCaption(btn_ad_life, "btn_ad_life");
    SetCaption(btn_giveUp, "btn_giveUp");

    // Multicast events: each subscription is held in a connection, so a rebuilt registry replaces
    // it instead of hearing every click and every video twice.
    if (btn_ad_life) watchClick_ = btn_ad_life->onClick.Connect(this, &AD_ExtraLife_state::OnWatch);
    if (btn_giveUp) giveUpClick_ = btn_giveUp->onClick.Connect(this, &AD_ExtraLife_state::OnGiveUp);
    auto& ads = engine::RewardedVideoService::global();
    availability_ = ads.onAvailabilityChanged.Connect(this, &AD_ExtraLife_state::OnAvailabilityChanged);
    videoEnded_ = ads.onVideoEnded.Connect(this, &AD_ExtraLife_state::OnVideoEnded);

    // The pulse runs for the life of the scene, hidden or not.
    pulse_.Kill(false);
    if (btn_ad_life)
        pulse_ = engine::Tweens::Scale(btn_ad_life->transform(), kPulseScale, kPulseTime)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Yoyo);
}

void AD_ExtraLife_state::OnDestroy() {
    availability_.Reset();
    videoEnded_.Reset();
}

void AD_ExtraLife_state::SetState() {
    GameTools* tools = GameTools::Init();
    // An unfinished tutorial step's overlay would cover the offer's buttons.
    if (tools->tutorial_State) tools->tutorial_State->Interrupt();
    gameObject()->SetActive(true);
    if (tools->inGameUI_root) tools->inGameUI_root->SetActive(false);
    if (tools->camFlower) tools->camFlower->ToNormalCamPos();
    if (tools->bgm) tools->bgm->SetVolume(kMusicVolume);
    if (!ad_title) return;
    engine::Transform* title = ad_title->transform();
    title->SetLocalScale({0.0f, 1.0f, 1.0f});
    ad_title->SetAlpha(0.0f);
    engine::Handle<engine::Transform> t(title);
    engine::Tweens::FloatTo(
        ad_title, [t] { return t ? t->localScale().x : 1.0f; },
        [t](float x) {
            if (!t) return;
            engine::Vector3 s = t->localScale();
            t->SetLocalScale({x, s.y, s.z});
        },
        1.0f, kTitleOpenTime);
    engine::Tweens::FadeTo(ad_title, 1.0f, kTitleOpenTime);
}

void AD_ExtraLife_state::OnWatch() {
    auto& ads = engine::RewardedVideoService::global();
    if (!ads.IsRewardedVideoAvailable()) {
        MsgPop::Show("Oops! seems the Ads are still loading", kLoadingMsgTime);
        return;
    }
    GameController::adStr = "life";
    ads.ShowRewardedVideo();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature of the video service's event
void AD_ExtraLife_state::OnVideoEnded(std::string s) {
    engine::Log::Info(s + "*** 放完了");
    // The skill screen listens to the same event for its own video.
    if (GameController::adStr != "life") return;
    // The local provider's video does not hold the screen: a player who gave up while it played has
    // ended the game, and the tank is not granted after all.
    if (!gameObject()->activeSelf()) {
        GameController::adStr.clear();
        return;
    }
    GameTools* tools = GameTools::Init();
    PlayerTankUnit::playerLife = 1;
    if (tools->player) tools->player->NextLife();
    gameObject()->SetActive(false);
    if (tools->inGameUI_root) tools->inGameUI_root->SetActive(true);
    GameController::adStr.clear();
}

void AD_ExtraLife_state::OnGiveUp() {
    gameObject()->SetActive(false);
    if (GameController::onGameOverEvent) GameController::onGameOverEvent();
}

void AD_ExtraLife_state::OnAvailabilityChanged(bool available) {
    (void)available;  // either way the button may be tried: a miss says the video is still loading
    if (btn_ad_life) btn_ad_life->SetInteractable(true);
}

void AD_ExtraLife_state::Reflect(engine::FieldVisitor& v) {
    v.Ref("ad_title", ad_title);
    v.Ref("txt_title", txt_title);
    v.Ref("btn_ad_life", btn_ad_life);
    v.Ref("btn_giveUp", btn_giveUp);
}

}  // namespace ironlane
