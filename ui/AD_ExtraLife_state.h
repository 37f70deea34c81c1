#pragma once
#include <string>

#include "engine/event/Connection.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class FadeGroup;
class Text;
}  // namespace engine

namespace ironlane {

// The extra-life offer shown when the last tank is lost, once per game: a rewarded video watched to
// its end brings one more tank, giving up ends the game. The game runs on behind it.
class AD_ExtraLife_state : public engine::Behaviour {
    ENGINE_COMPONENT(AD_ExtraLife_state)
public:
    engine::FadeGroup* ad_title = nullptr;  // the title that slides open
    engine::Text* txt_title = nullptr;
    engine::Button* btn_ad_life = nullptr;  // watch the video
    engine::Button* btn_giveUp = nullptr;

    // Called by the registry when it is built; a second call (a rebuilt registry) subscribes nothing
    // twice and keeps one pulse on the watch button.
    void Init();
    // Shows the offer.
    void SetState();

    void OnDestroy() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnWatch();
    void OnGiveUp();
    void OnVideoEnded(std::string s);
    void OnAvailabilityChanged(bool available);
    engine::TweenHandle pulse_;  // the watch button's endless pulse
    // The buttons' and the video service's events, each heard once however often Init runs.
    engine::Connection watchClick_, giveUpClick_, availability_, videoEnded_;
};

}  // namespace ironlane
