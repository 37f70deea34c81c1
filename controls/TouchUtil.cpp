/*
 * Turns touches on the pad into raw_turn_dir. Init has to run first: without the knob or a
 * positive maxV, OnDrag leaves the input as it was. A press kills the return glide so that it
 * cannot pull against the coming drag, OnDrag writes the input, and the release starts a new glide
 * from whatever value the drag left. down_point carries the press position over to the release,
 * which measures the distance between the two.
 */
#include "controls/TouchUtil.h"

#include "controls/JoyStickUtil.h"
#include "engine/core/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/Const.h"
#include "game/GameTools.h"
#include "tank/PlayerTankUnit.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

void TouchUtil::Init() {
    if (auto* knob = GameTools::FindObject(transform(), "stk"))
        img_stk = dynamic_cast<engine::RectTransform*>(knob->transform());
    rt = dynamic_cast<engine::RectTransform*>(transform());
    maxV = rt ? rt->rect().width * 0.5f * Const::GetW_Coefficient() : 0.0f;
}

void TouchUtil::ResetSTK() {
    raw_turn_dir = 0.0f;
    if (img_stk) img_stk->SetAnchoredPosition(engine::Vector2::zero());
}

void TouchUtil::OnPointerDown(const engine::PointerEventData& e) {
    auto_turnback_tween.Kill();
    if (Tutorial_state* tutorial = GameTools::Init()->tutorial_State) tutorial->HideState(1);
    down_point = e.position;
}

void TouchUtil::OnDrag(const engine::PointerEventData& e) {
    // While this flag is set the drag is dropped whole: neither a repair nor the turn input is
    // touched.
    if (JoyStickUtil::isdraging) return;
    // A steering drag breaks off a repair in progress.
    if (PlayerTankUnit* tank = GameTools::Init()->player; tank && tank->repairIng) tank->OnRepairDis();
    if (!img_stk || maxV <= 0.0f) return;
    // The travel is measured around the middle of the screen: the pad sits centred.
    float middle = Const::GetScreenW() * 0.5f;
    engine::Vector3 knob = img_stk->position();
    // With a screen 1000 wide and maxV 100, a touch at x 650 holds the knob at 600.
    knob.x = engine::Mathf::Clamp(e.position.x, middle - maxV, middle + maxV);
    img_stk->SetPosition(knob);
    // Scaled by the same coefficient as maxV, so the ratio does not depend on it: width 200 and
    // coefficient 2 give maxV 200, and an anchored x of 50 gives 100 / 200 = 0.5.
    nowV = img_stk->anchoredPosition().x * Const::GetW_Coefficient();
    raw_turn_dir = nowV / maxV;
}

void TouchUtil::OnPointerUp(const engine::PointerEventData& e) {
    auto_turnback_tween = engine::Tweens::FloatTo(
        this, [this] { return raw_turn_dir; }, [this](float v) { raw_turn_dir = v; }, 0.0f,
        1.0f / PlayerTankUnit::auto_sen);
    if (img_stk) img_stk->SetAnchoredPosition(engine::Vector2::zero());
    if (Tutorial_state* tutorial = GameTools::Init()->tutorial_State)
        tutorial->SetState(2, {0.0f, 176.0f, 0.0f});
    if (engine::Vector2::Distance(down_point, e.position) < kTapDistance) JoyStickUtil::OnStickTap.Invoke();
    down_point = engine::Vector2::zero();
}

void TouchUtil::Reflect(engine::FieldVisitor& v) {
    v.Field("raw_turn_dir", raw_turn_dir);
    v.Field("maxV", maxV);
    v.Field("nowV", nowV);
    v.Field("down_point", down_point);
}

}  // namespace ironlane
