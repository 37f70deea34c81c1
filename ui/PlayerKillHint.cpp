#include "ui/PlayerKillHint.h"

#include "engine/assets/ObjectCloner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTools.h"
#include "tank/PlayerTankUnit.h"

namespace ironlane {

std::string PlayerKillHint::HitText(std::string_view killName, float dmg) {
    int points = static_cast<int>(dmg);  // the fraction dropped, towards zero
    return std::string(killName) + "   <size=42>+" + std::to_string(points) + "</size>";
}

void PlayerKillHint::Awake() {
    mask = GameTools::FindObject(transform(), "mask");
    if (auto* r = mask ? dynamic_cast<engine::RectTransform*>(mask->transform()) : nullptr)
        n_size = r->sizeDelta();
}

void PlayerKillHint::ShowKillHint(const std::string& k) {
    if (!PlayerTankUnit::isPlayerAct || !mask) return;
    engine::GameObject* copy = engine::ObjectCloner::Clone(mask, transform());
    if (!copy) return;
    copy->SetActive(true);
    copy->transform()->SetAsFirstSibling();
    if (auto* text = copy->GetComponentInChildren<engine::Text>(true)) text->SetText(k);
    if (auto* r = dynamic_cast<engine::RectTransform*>(copy->transform())) {
        r->SetSizeDelta({n_size.x, 0.0f});
        engine::Handle<engine::RectTransform> h(r);
        engine::Tweens::Vector2To(
            r, [h] { return h->sizeDelta(); }, [h](engine::Vector2 s) { h->SetSizeDelta(s); }, n_size,
            kGrowTime);
    }
    if (auto* group = copy->GetComponent<engine::FadeGroup>())
        engine::Tweens::FadeTo(group, 0.0f, kFadeTime).SetDelay(kStayTime);
    copy->scene()->Destroy(copy, kLifeTime);
}

}  // namespace ironlane
