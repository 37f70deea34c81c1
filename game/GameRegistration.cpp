#include "game/GameRegistration.h"

#include "camera/CamFlower.h"
#include "controls/ButtonPlus.h"
#include "controls/JoyStickUtil.h"
#include "controls/TouchUtil.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "tank/MGUnit.h"
#include "tank/PlayerTankUnit.h"
#include "ui/AD_ExtraLife_state.h"
#include "ui/HollowOutMask.h"
#include "ui/Item_playerSkill.h"
#include "ui/MsgPop.h"
#include "ui/NowSkill_state.h"
#include "ui/PlayerKillHint.h"
#include "ui/SFXCtrl.h"
#include "ui/SkillSelect_state.h"
#include "ui/Sound_Music_state.h"
#include "ui/Tutorial_state.h"
#include "units/EnemyATGun.h"
#include "units/EnemyAnitBarrier.h"
#include "units/EnemyBunker.h"
#include "units/EnemyZeroFighter.h"
#include "units/ProjectileUnit.h"
#include "units/Upgrade_Item.h"

namespace ironlane {

void RegisterGameComponents(engine::ComponentRegistry& r) {
    r.Register<GameController>();
    r.Register<CamFlower>();
    r.Register<PlayerTankUnit>();
    r.Register<MGUnit>();
    r.Register<TouchUtil>();
    r.Register<JoyStickUtil>();
    r.Register<ButtonPlus>();
    r.Register<SkillSelect_state>();
    r.Register<Item_playerSkill>();
    r.Register<NowSkill_state>();
    r.Register<Tutorial_state>();
    r.Register<HollowOutMask>();
    r.Register<Sound_Music_state>();
    r.Register<AD_ExtraLife_state>();
    r.Register<PlayerKillHint>();
    r.Register<MsgPop>();
    r.Register<SFXCtrl>();
    r.Register<ProjectileUnit>();
    r.Register<EnemyAnitBarrier>();
    r.Register<EnemyATGun>();
    r.Register<EnemyBunker>();
    r.Register<EnemyZeroFighter>();
    r.Register<Upgrade_Item>();
}

void ResetGameClassState() {
    GameTools::Close();
    GameController::ResetClassState();
    PlayerTankUnit::ResetClassState();
    NowSkill_state::ResetClassState();
    Tutorial_state::ResetClassState();
    TouchUtil::turnValue = 0.0f;
    JoyStickUtil::isdraging = false;
}

}  // namespace ironlane
