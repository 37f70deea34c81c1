/*
 * Gives an engine run what it needs from the game: the component kinds, the class-wide fields a
 * state dump shows, the physics layers and the starting language. GameSetup bundles
 * RegisterGameComponents with the back key handler and a query for whether a game is in progress.
 * RegisterGameComponents puts the static state back to its start values first, then applies the
 * language and fills the registries, so values left by an earlier run in the same process do not
 * carry over. ResetGameClassState can also be called alone, and then the language stays at the
 * build's default.
 */
#include "game/GameRegistration.h"

#include "camera/CamFlower.h"
#include "controls/ButtonPlus.h"
#include "controls/JoyStickUtil.h"
#include "controls/TouchUtil.h"
#include "engine/app/GameOptions.h"
#include "engine/app/StateRegistry.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Layers.h"
#include "engine/scene/FieldVisitor.h"
#include "game/BackKey.h"
#include "game/Const.h"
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
#include "units/PlayerBullet.h"
#include "units/ProjectileUnit.h"
#include "units/Upgrade_Item.h"

namespace ironlane {

namespace {

// The class-wide fields the dump shows under "state".
void RegisterGameState() {
    auto& state = engine::StateRegistry::global();
    // The callbacks capture nothing and read the static fields when they are called, so a dump
    // shows the values of that moment and not those at registration.
    state.Register("GameController", [](engine::FieldVisitor& v) {
        v.Field("score", GameController::score);
        v.Field("gameLevel", GameController::gameLevel);
        v.Field("isGaming", GameController::isGaming);
        v.Field("pos_limt", GameController::pos_limt);
        v.Field("adStr", GameController::adStr);
    });
    state.Register("PlayerTankUnit", [](engine::FieldVisitor& v) {
        v.Field("isPlayerAct", PlayerTankUnit::isPlayerAct);
        v.Field("playerLife", PlayerTankUnit::playerLife);
        v.Field("playerExtraLife", PlayerTankUnit::playerExtraLife);
        v.Field("aimBlt_time", PlayerTankUnit::aimBlt_time);
        v.Field("mg_recoil", PlayerTankUnit::mg_recoil);
        v.Field("auto_sen", PlayerTankUnit::auto_sen);
        // The visitor gets the skills as plain integers in a local copy, so nothing it does to
        // this vector reaches the live skill list.
        std::vector<int> skills;
        skills.reserve(PlayerTankUnit::tankSkills.size());
        for (Skill s : PlayerTankUnit::tankSkills) skills.push_back(static_cast<int>(s));
        v.Field("tankSkills", skills);
        v.Field("lastKilledBy", PlayerTankUnit::lastKilledBy);
    });
    state.Register("NowSkill_state", [](engine::FieldVisitor& v) {
        std::vector<int> skills;
        skills.reserve(NowSkill_state::now_skills.size());
        for (Skill s : NowSkill_state::now_skills) skills.push_back(static_cast<int>(s));
        v.Field("now_skills", skills);
        // The handles are turned into raw pointers for this one call, one entry for each handle
        // and in the same order.
        std::vector<engine::GameObject*> icons;
        icons.reserve(NowSkill_state::skills.size());
        for (const auto& h : NowSkill_state::skills) icons.push_back(h.get());
        v.RefList("skills", icons);
        // The intake is code, not data: the dump shows whether a bar has taken it.
        bool intake = static_cast<bool>(NowSkill_state::onUpdatePlayerNowSkill);
        v.Field("onUpdatePlayerNowSkill", intake);
    });
    state.Register("Const", [](engine::FieldVisitor& v) { v.Field("now_Lan", Const::now_Lan); });
    state.Register("EnemyATGun",
                   [](engine::FieldVisitor& v) { v.Field("add_anim_e", EnemyATGun::add_anim_e); });
    state.Register("Tutorial_state",
                   [](engine::FieldVisitor& v) { v.Field("tutorLv", Tutorial_state::tutorLv); });
}

// The game's physics layers: the tank, what it fights (both also tags), and the ground the
// aiming ray and the planes' bombs look for. The scene and the templates name them.
void RegisterGameLayers() {
    engine::Layers::Register(8, Const::playerTag);
    engine::Layers::Register(9, Const::enemyTag);
    engine::Layers::Register(10, "Floor");
}

// The starting language: the command line's, else the build's.
void ApplyLanguage() {
    // The match is exact and case-sensitive. Any other value, such as an empty string or "EN",
    // leaves now_Lan as ResetGameClassState set it. With "cn" on a build that defines
    // IRONLANE_DEFAULT_LANG_EN, the result is CN.
    const std::string& lang = engine::GameOptions::current().lang;
    if (lang == "en")
        Const::now_Lan = Language::EN;
    else if (lang == "cn")
        Const::now_Lan = Language::CN;
}

}  // namespace

engine::GameRun::Setup GameSetup() {
    // The last entry is a function and not a copied flag, so each call sees the current isGaming.
    return {RegisterGameComponents, BackKey::Press, [] { return GameController::isGaming; }};
}

void RegisterGameComponents(engine::ComponentRegistry& r) {
    // A new game run starts from the class-wide start values.
    ResetGameClassState();
    // Has to follow the reset, which writes now_Lan itself. The other way round, "en" on a build
    // with the CN default would end up as CN again.
    ApplyLanguage();
    RegisterGameState();
    RegisterGameLayers();
    // A component kind added to the game needs its own line in this list, or the data loader will
    // not know it.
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
    r.Register<PlayerBullet>();
    r.Register<EnemyAnitBarrier>();
    r.Register<EnemyATGun>();
    r.Register<EnemyBunker>();
    r.Register<EnemyZeroFighter>();
    r.Register<Upgrade_Item>();
}

void ResetGameClassState() {
    // The lookup table goes first: it holds pointers into the scene it was built from, and the
    // next GameTools::Init() has to search the new one.
    GameTools::Close();
#if defined(IRONLANE_DEFAULT_LANG_EN)
    Const::now_Lan = Language::EN;
#else
    Const::now_Lan = Language::CN;
#endif
    // Each class resets its own static fields. A class that gains static state needs a call here,
    // otherwise its values leak into the next run or test.
    GameController::ResetClassState();
    PlayerTankUnit::ResetClassState();
    NowSkill_state::ResetClassState();
    Tutorial_state::ResetClassState();
    JoyStickUtil::ResetClassState();
    MsgPop::ResetClassState();
    EnemyATGun::ResetClassState();
}

}  // namespace ironlane
