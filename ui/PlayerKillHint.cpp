/*
 * Shows hit messages as short-lived lines next to a cursor and keeps the whole list on the screen.
 * Awake finds the line template and its full size; ShowKillHint clones it, and tweens open and
 * fade the copy until the scene destroys it. Separately, LateUpdate places the list anew each
 * frame, starting from the place it had when first positioned.
 */
#include "ui/PlayerKillHint.h"

#include "engine/assets/ObjectCloner.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameTools.h"
#include "tank/PlayerTankUnit.h"

namespace ironlane {

// For example, "Tank" with 12.9 gives "Tank   <size=42>+12</size>".
std::string PlayerKillHint::HitText(std::string_view killName, float dmg) {
    int points = static_cast<int>(dmg);  // the fraction dropped, towards zero
    return std::string(killName) + "   <size=42>+" + std::to_string(points) + "</size>";
}

void PlayerKillHint::Awake() {
    mask = GameTools::FindObject(transform(), "mask");
    if (auto* r = mask ? dynamic_cast<engine::RectTransform*>(mask->transform()) : nullptr)
        n_size = r->sizeDelta();
}

void PlayerKillHint::LateUpdate() {
    KeepOnScreen();
}

void PlayerKillHint::KeepOnScreen() {
    auto* r = engine::ComponentCast<engine::RectTransform>(transform());
    if (!r) return;
    // The scene's placement is captured once, before anything here has moved the list. Taken
    // later, it could include a shift from an earlier frame, which would then become permanent.
    if (!placed_) {
        placed_ = true;
        home_ = {r->anchorMin(), r->anchorMax(), r->pivot(), r->anchoredPosition()};
        // Minimum and maximum change places so that the minimum stays the smaller: x anchors 0.75
        // to 1 become 0 to 0.25, a pivot of 0 becomes 1 and an offset of 30 becomes -30. The y
        // values stay.
        mirrored_ = {{1.0f - home_.anchorMax.x, home_.anchorMin.y},
                     {1.0f - home_.anchorMin.x, home_.anchorMax.y},
                     {1.0f - home_.pivot.x, home_.pivot.y},
                     {-home_.position.x, home_.position.y}};
    }
    auto place = [r](const Placement& p) {
        r->SetAnchors(p.anchorMin, p.anchorMax);
        r->SetPivot(p.pivot);
        r->SetAnchoredPosition(p.position);
    };
    const float width = float(engine::Screen::width()), height = float(engine::Screen::height());
    // The scene's side first; the other side when that one runs off the screen and the other does not.
    place(home_);
    engine::Rect box = r->worldRect();
    const bool homeFits = box.xMin() >= 0.0f && box.xMax() <= width;
    if (!homeFits) {
        place(mirrored_);
        engine::Rect other = r->worldRect();
        if (other.xMin() >= 0.0f && other.xMax() <= width)
            box = other;
        else
            place(home_);
    }
    box = r->worldRect();
    // Still over an edge (a cursor in a corner): slide it in.
    float dx = 0.0f, dy = 0.0f;
    if (box.xMax() > width) dx = width - box.xMax();
    // The left edge is tested with the first shift included, so it wins when the list is wider
    // than the screen: on a width of 800, a box from 100 to 1000 first gets -200, which would put
    // its left edge at -100, so dx becomes -100 and the box starts at 0. The y axis works the same
    // way.
    if (box.xMin() + dx < 0.0f) dx = -box.xMin();
    if (box.yMax() > height) dy = height - box.yMax();
    if (box.yMin() + dy < 0.0f) dy = -box.yMin();
    if (dx == 0.0f && dy == 0.0f) return;
    // Screen pixels to the list's own units.
    const engine::Rect local = r->rect();
    // A box 300 pixels wide over a local width of 200 gives a scale of 1.5, so a shift of -30
    // pixels becomes -20 units. An empty rectangle uses 1 to avoid dividing by zero.
    const float sx = local.width > 0.0f ? box.width / local.width : 1.0f;
    const float sy = local.height > 0.0f ? box.height / local.height : 1.0f;
    r->SetAnchoredPosition(r->anchoredPosition() + engine::Vector2{dx / sx, dy / sy});
}

void PlayerKillHint::ShowKillHint(const std::string& k) {
    if (!PlayerTankUnit::isPlayerAct || !mask) return;
    engine::GameObject* copy = engine::ObjectCloner::Clone(mask, transform());
    if (!copy) return;
    copy->SetActive(true);
    copy->transform()->SetAsFirstSibling();
    if (auto* text = copy->GetComponentInChildren<engine::Text>(true)) text->SetText(k);
    if (auto* r = dynamic_cast<engine::RectTransform*>(copy->transform())) {
        // The line starts with its full width and no height, so the tween opens it vertically
        // only.
        r->SetSizeDelta({n_size.x, 0.0f});
        engine::Handle<engine::RectTransform> h(r);
        engine::Tweens::Vector2To(
            r, [h] { return h->sizeDelta(); }, [h](engine::Vector2 s) { h->SetSizeDelta(s); }, n_size,
            kGrowTime);
    }
    if (auto* group = copy->GetComponent<engine::FadeGroup>())
        engine::Tweens::FadeTo(group, 0.0f, kFadeTime).SetDelay(kStayTime);
    // The lifetime equals the stay plus the fade, 1.0 + 0.6 = 1.6 s; a longer stay or fade needs a
    // longer lifetime, or the line is cut off while still visible.
    copy->scene()->Destroy(copy, kLifeTime);
}

}  // namespace ironlane
