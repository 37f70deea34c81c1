#include "ui/Tutorial_state.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/settings/SettingsStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Const.h"
#include "game/GameTools.h"
#include "ui/HollowOutMask.h"

namespace ironlane {

namespace {
constexpr const char* kStoreKey = "tutor";
constexpr const char* kTextKeys[Tutorial_state::kSteps] = {"Tutor_skill", "Tutor_turn", "Tutor_mgShoot",
                                                           "Tutor_connanShoot", "Tutor_repair"};
}  // namespace

int Tutorial_state::tutorLv = 0;

void Tutorial_state::Init() {
    outMask = gameObject()->GetComponent<HollowOutMask>();
    t_skill = GameTools::FindObject<engine::Image>(transform(), "t_skill");
    t_move = GameTools::FindObject<engine::Image>(transform(), "t_move");
    t_shoot = GameTools::FindObject<engine::Image>(transform(), "t_shoot");
    t_fire = GameTools::FindObject<engine::Image>(transform(), "t_fire");
    t_repair = GameTools::FindObject<engine::Image>(transform(), "t_repair");
    t_imgs = {t_skill, t_move, t_shoot, t_fire, t_repair};
    t_txts.clear();
    for (const char* key : kTextKeys) t_txts.push_back(Const::GetText(key));
    anim_hand = GameTools::FindObject<engine::Animation>(transform(), "img_hand");
    txt_tutor = GameTools::FindObject<engine::Text>(transform(), "txt_tutor");
    tutorLv = engine::SettingsStore::global().GetInt(kStoreKey, 0);
}

void Tutorial_state::SetState(int lv, engine::Vector3 txtPos) {
    if (tutorLv == kSteps || lv != tutorLv || lv < 0 || lv >= kSteps) return;
    // A moment that comes in the frame the game is paused (the camera arriving as the pause button
    // is pressed) shows nothing: the overlay would cover the pause screen and no touch could resume
    // the game. The step stays the current one; doing what it asks still completes it.
    if (gameObject()->scene() && gameObject()->scene()->time().timeScale() == 0.0f) return;
    gameObject()->SetActive(true);

    engine::Image* frame = t_imgs.size() == kSteps ? t_imgs[static_cast<size_t>(lv)] : nullptr;
    if (outMask) outMask->_target = frame ? frame->rectTransform() : nullptr;

    // Only this step's frame shows: the others sit over controls the overlay covers now.
    for (engine::Image* other : t_imgs)
        if (other) other->gameObject()->SetActive(other == frame);

    twn_txt.Kill(false);
    if (frame) {
        frame->transform()->SetLocalScale(engine::Vector3{1, 1, 1});
        twn_txt = engine::Tweens::Scale(frame->transform(), kPulseScale, kPulseTime)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Yoyo);
    }

    if (txt_tutor) {
        if (static_cast<size_t>(lv) < t_txts.size()) txt_tutor->SetText(t_txts[static_cast<size_t>(lv)]);
        txt_tutor->transform()->SetLocalPosition(txtPos);
    }

    if (anim_hand) {
        anim_hand->gameObject()->SetActive(lv != 0);
        if (lv != 0) anim_hand->Play("tutor_" + std::to_string(lv));
    }
}

void Tutorial_state::HideState(int lv) {
    if (tutorLv == kSteps || lv != tutorLv) return;
    gameObject()->SetActive(false);
    ++tutorLv;
    engine::Log::Info("tutor " + std::to_string(tutorLv));
    engine::SettingsStore::global().SetInt(kStoreKey, tutorLv);
}

void Tutorial_state::Interrupt() {
    if (!gameObject()->activeSelf()) return;
    twn_txt.Kill(false);
    gameObject()->SetActive(false);
}

void Tutorial_state::Reflect(engine::FieldVisitor& v) {
    v.Ref("outMask", outMask);
    v.Ref("t_skill", t_skill);
    v.Ref("t_move", t_move);
    v.Ref("t_shoot", t_shoot);
    v.Ref("t_fire", t_fire);
    v.Ref("t_repair", t_repair);
    v.RefList("t_imgs", t_imgs);
    v.Field("t_txts", t_txts);
    v.Ref("anim_hand", anim_hand);
    v.Ref("txt_tutor", txt_tutor);
    // A tween is not data: the dump shows whether the pulse runs; reading it back does nothing.
    bool pulsing = twn_txt.IsActive();
    v.Field("twn_txt", pulsing);
}

}  // namespace ironlane
