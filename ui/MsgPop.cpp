/*
 * Puts a text on the scene's Canvas, fades it in and out, and destroys it. Show logs the text,
 * instantiates the template and sets popWait, which Start needs to time the fade-out and the
 * removal. Show returns null when there is no scene, Canvas or popup component.
 */
#include "ui/MsgPop.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Text.h"

namespace ironlane {

engine::Handle<MsgPop> MsgPop::instans;

MsgPop* MsgPop::Show(const std::string& text, float waitF) {
    engine::Log::Info(text);
    engine::Scene* scene = engine::Scene::current();
    engine::GameObject* canvas = scene ? scene->Find("Canvas") : nullptr;
    if (!canvas) return nullptr;
    engine::GameObject* go = engine::Resources::Instantiate(kTemplatePath, *scene, canvas->transform());
    MsgPop* pop = go ? go->GetComponent<MsgPop>() : nullptr;
    if (!pop) return nullptr;
    pop->popWait = waitF;
    pop->popText = go->GetComponentInChildren<engine::Text>(true);
    if (pop->popText) pop->popText->SetText(text);
    // Refers to the newest popup; showing another does not remove an earlier one.
    instans = pop;
    return pop;
}

void MsgPop::Start() {
    popText = gameObject()->GetComponentInChildren<engine::Text>(true);
    if (auto* group = gameObject()->GetComponent<engine::FadeGroup>()) {
        group->SetAlpha(0.0f);
        engine::Tweens::FadeTo(group, 1.0f, kFadeTime);
        // The wait includes the fade-in: with popWait 2 the fade-out begins 2 after Start, and the
        // object is destroyed at 2 + kExtraLife.
        engine::Tweens::FadeTo(group, 0.0f, kFadeTime).SetDelay(popWait);
    }
    gameObject()->scene()->Destroy(gameObject(), popWait + kExtraLife);
}

void MsgPop::Reflect(engine::FieldVisitor& v) {
    v.Field("popWait", popWait);
}

}  // namespace ironlane
