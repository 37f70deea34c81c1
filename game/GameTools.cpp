/*
 * Builds and keeps one shared table of the scene objects, controls, resource paths and mixers that
 * the game works with. The first Init() runs the constructor, which starts from a few scene-wide
 * objects, walks down from parent to child by name, sets up several screens on the way, writes the
 * fixed labels and checks the resource paths. Later calls return the same table until Close()
 * drops it, after which the next Init() searches again. A node that is not found is stored as
 * null, so users of the table have to check its pointers.
 */
#include "game/GameTools.h"

#include <memory>

#include "camera/CamFlower.h"
#include "controls/ButtonPlus.h"
#include "controls/JoyStickUtil.h"
#include "controls/TouchUtil.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LowPassFilter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Const.h"
#include "tank/PlayerTankUnit.h"
#include "ui/AD_ExtraLife_state.h"
#include "ui/NowSkill_state.h"
#include "ui/PlayerKillHint.h"
#include "ui/SkillSelect_state.h"
#include "ui/Sound_Music_state.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

using engine::GameObject;
using engine::Transform;

// A plain view of the object that g_registry owns. Init() sets the two together and Close() clears
// both.
GameTools* GameTools::tool = nullptr;

namespace {
std::unique_ptr<GameTools> g_registry;
}  // namespace

GameTools* GameTools::Init() {
    // tool is assigned after the constructor has returned. Code that runs inside the constructor,
    // such as the Init() of a screen, must therefore not call GameTools::Init(): it would still
    // find null here and start building another table.
    if (!tool) {
        g_registry.reset(new GameTools());  // the constructor is private: only Init() builds one
        tool = g_registry.get();
    }
    return tool;
}

// Clears the view before destroying the object, so tool does not point at a dying table even while
// its destructor runs. A call with no table built does nothing. Pointers obtained from an earlier
// Init() are dangling afterwards and must be fetched again.
void GameTools::Close() {
    tool = nullptr;
    g_registry.reset();
}

// A null parent and a name without a match both give null, so the result can go through T() into
// the next search without a check. The name may be a path below the parent, such as "UI/MainBtns".
GameObject* GameTools::FindObject(Transform* parent, std::string_view name) {
    if (!parent) return nullptr;
    Transform* t = parent->Find(name);
    return t ? t->gameObject() : nullptr;
}

// Returns the path itself and not a loaded object. When the check fails the result is an empty
// string, which is what a user of the member has to test for.
std::string GameTools::LoadTemplate(const std::string& path) {
    return engine::Resources::global().ExistsOrLog(path, "Template") ? path : std::string();
}

std::string GameTools::LoadSprite(const std::string& path) {
    return engine::Resources::global().ExistsOrLog(path, "Sprite") ? path : std::string();
}

// A missing node or a node without a Text leaves everything as it is, so callers may pass null.
void GameTools::SetLabel(GameObject* node, const std::string& key) {
    if (!node) return;
    if (auto* label = node->GetComponentInChildren<engine::Text>(true)) label->SetText(Const::GetText(key));
}

namespace {
// Lets null through, so a failed search can serve as the parent of the next one.
Transform* T(GameObject* go) {
    return go ? go->transform() : nullptr;
}
// The same for component pointers. A GameObject pointer still picks the plain overload above,
// because a non-template function wins when both match equally well.
template <class C>
Transform* T(C* c) {
    return c ? c->transform() : nullptr;
}
}  // namespace

GameTools::GameTools() {
    // The scene-wide objects, found among the active ones only.
    main_canvas = FindObject<engine::Canvas>("Canvas");
    camFlower = FindObject<CamFlower>("CamRoot");
    player = FindObject<PlayerTankUnit>("Player");
    // The music object is found through its low-pass filter and the audio source is then taken
    // from the same object. Without the filter bgm stays null too, even if the source exists.
    bgmPassFilter = FindObject<engine::LowPassFilter>("bgm");
    bgm = bgmPassFilter ? bgmPassFilter->gameObject()->GetComponent<engine::AudioSource>() : nullptr;

    // The main user interface and the screens that need their one-time set-up.
    mainUI_root = FindObject(T(main_canvas), "UI");
    mainBtns_root = FindObject(T(main_canvas), "UI/MainBtns");
    sound_Music_State = FindObject<Sound_Music_state>(T(mainUI_root), "Sound&Music");
    selectSkills = FindObject<SkillSelect_state>(T(mainUI_root), "SelectSkills");
    // Runs while the table is half filled: the game-over screen, the in-game controls, the
    // resource paths and the mixers are assigned further down, so this set-up cannot rely on them.
    if (selectSkills) selectSkills->Init();
    tutorial_State = FindObject<Tutorial_state>(T(main_canvas), "Tutorial");
    if (tutorial_State) tutorial_State->Init();

    // The title, pause, extra-life and game-over screens.
    btn_startGame = FindObject<engine::Button>(T(mainBtns_root), "btn_startGame");
    img_title = FindObject<engine::Image>(T(mainBtns_root), "img_title");
    btn_endGame = FindObject<engine::Button>(T(mainBtns_root), "btn_endGame");
    pauseBtns_root = FindObject(T(main_canvas), "UI/PauseBtns");
    btn_resume = FindObject<engine::Button>(T(pauseBtns_root), "btn_resume");
    btn_backMain = FindObject<engine::Button>(T(pauseBtns_root), "btn_backMain");
    aD_ExtraLife_State = FindObject<AD_ExtraLife_state>(T(mainUI_root), "WatchADExLifeUI");
    if (aD_ExtraLife_State) aD_ExtraLife_State->Init();
    gmovUI_root = FindObject(T(main_canvas), "UI/GamerOverUI");
    btn_back = FindObject<engine::Button>(T(gmovUI_root), "btns/btn_back");
    btn_againe = FindObject<engine::Button>(T(gmovUI_root), "btns/btn_againe");
    txt_Allscore = FindObject<engine::Text>(T(gmovUI_root), "AllScore/Text");

    // The in-game interface and its controls.
    inGameUI_root = FindObject(T(main_canvas), "Game");
    // Parents have to be found before their children. If the canvas has no "Game" node,
    // inGameUI_root is null, T() passes that on, and playerHUD and playerCtrl become null as well.
    playerHUD = FindObject(T(inGameUI_root), "PlayerHUD");
    playerCtrl = FindObject(T(inGameUI_root), "PlayerCtrl");
    touchUtil = FindObject<TouchUtil>(T(playerCtrl), "TouchUtil");
    if (touchUtil) touchUtil->Init();
    nowSkill_State = FindObject<NowSkill_state>(T(playerHUD), "NowSkillHolder");
    if (nowSkill_State) nowSkill_State->Init();
    joyStickUtil = FindObject<JoyStickUtil>(T(playerCtrl), "JoyStickUtil");
    cannonCursor = FindObject<engine::Slider>(T(playerCtrl), "PlayerTankAim");
    mgCursor = FindObject<engine::Slider>(T(playerCtrl), "PlayerMGAim");
    btn_pause = FindObject<engine::Button>(T(playerCtrl), "btn_pause");
    btn_repair = FindObject<ButtonPlus>(T(playerCtrl), "btn_repair");
    sld_repairing = FindObject<engine::Slider>(T(playerCtrl), "sld_repairing");
    txt_repair = FindObject<engine::Text>(T(sld_repairing), "txt_repair");
    txt_nowscore = FindObject<engine::Text>(T(playerHUD), "img_score/Score/txt_score");
    img_playerLifeHolder = FindObject<engine::Image>(T(playerHUD), "img_life");
    mgHint = FindObject<PlayerKillHint>(T(playerCtrl), "PlayerMGAim/KillsHolder");
    cannonHint = FindObject<PlayerKillHint>(T(playerCtrl), "PlayerTankAim/KillsHolder");
    sld_bltiming = FindObject<engine::Slider>(T(playerCtrl), "JoyStickUtil/ico_cann/Slider");

    // The fixed buttons' and captions' labels in the current language.
    SetLabel(btn_againe ? btn_againe->gameObject() : nullptr, "btn_againe");
    // Written once, while the table is built, so the language has to be settled before the first
    // Init(). RegisterGameComponents does that at the start of a run.
    SetLabel(btn_back ? btn_back->gameObject() : nullptr, "btn_back");
    SetLabel(btn_backMain ? btn_backMain->gameObject() : nullptr, "btn_backMain");
    SetLabel(btn_resume ? btn_resume->gameObject() : nullptr, "btn_resume");
    SetLabel(btn_startGame ? btn_startGame->gameObject() : nullptr, "btn_startGame");
    // This node is the parent of txt_score, which holds the number, so the caption changes and the
    // score text stays untouched. The game-over screen is split the same way, with the number in
    // AllScore/Text.
    if (auto* caption = FindObject<engine::Text>(T(playerHUD), "img_score/Score"))
        caption->SetText(Const::GetText("txt_score"));
    if (auto* caption = FindObject<engine::Text>(T(gmovUI_root), "AllScore"))
        caption->SetText(Const::GetText("txt_score"));

    // The templates, sprites and mixers the game spawns and plays from.
    player_cannon = LoadTemplate(Const::path_player_cannon);
    // A missing resource leaves its member empty and the constructor carries on with the next one.
    player_mGbullet = LoadTemplate(Const::path_player_MGbullet);
    enemy_mGbullet = LoadTemplate(Const::path_enemy_MGbullet);
    enemy_AT_rocket = LoadTemplate(Const::path_enemy_AT_rocket);
    bulletfx_stone = LoadTemplate(Const::path_bulletfx_stone);
    bulletfx_metal = LoadTemplate(Const::path_bulletfx_metal);
    au_Cannon = LoadTemplate(Const::path_au_Cannon);
    au_mg1 = LoadTemplate(Const::path_au_mg1);
    au_mg2 = LoadTemplate(Const::path_au_mg2);
    au_mg3 = LoadTemplate(Const::path_au_mg3);
    au_ATpao = LoadTemplate(Const::path_au_ATpao);
    au_mgChiiii = LoadTemplate(Const::path_au_mgChiii);
    au_hited = LoadTemplate(Const::path_au_hited);
    au_hitenemy = LoadTemplate(Const::path_au_hitenemy);
    au_repair = LoadTemplate(Const::path_au_repair);
    au_exp = LoadTemplate(Const::path_au_exp);
    ico_skill_1 = LoadSprite(Const::path_ico_skill_1);
    ico_skill_2 = LoadSprite(Const::path_ico_skill_2);
    ico_skill_3 = LoadSprite(Const::path_ico_skill_3);
    ico_skill_4 = LoadSprite(Const::path_ico_skill_4);
    ico_skill_5 = LoadSprite(Const::path_ico_skill_5);
    ico_skill_6 = LoadSprite(Const::path_ico_skill_6);
    ico_skill_7 = LoadSprite(Const::path_ico_skill_7);
    ico_skill_8 = LoadSprite(Const::path_ico_skill_8);
    ico_skill_9 = LoadSprite(Const::path_ico_skill_9);
    ico_skill_10 = LoadSprite(Const::path_ico_skill_10);
    ico_skill_11 = LoadSprite(Const::path_ico_skill_11);
    // Both titles are looked up whatever the language is. Neither is put on img_title here, so
    // that choice is left to the code that shows the title.
    title_CN = LoadSprite(Const::path_title_CN);
    title_EN = LoadSprite(Const::path_title_EN);
    // Unlike the templates and sprites, the mixers are loaded here and kept as the audio system
    // returns them, not as checked paths.
    mixer_sfx = engine::AudioSystem::instance().LoadMixer("AUMixer/sfx");
    mixer_music = engine::AudioSystem::instance().LoadMixer("AUMixer/bgm");
}

}  // namespace ironlane
