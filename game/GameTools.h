#pragma once
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {
class AudioMixer;
class AudioSource;
class Button;
class Canvas;
class Image;
class LowPassFilter;
class Slider;
class Text;
}  // namespace engine

namespace ironlane {

class AD_ExtraLife_state;
class ButtonPlus;
class CamFlower;
class JoyStickUtil;
class NowSkill_state;
class PlayerKillHint;
class PlayerTankUnit;
class SkillSelect_state;
class Sound_Music_state;
class TouchUtil;
class Tutorial_state;

// The registry of the scene's objects, templates, sprites and mixers, built once on first use.
// Every field refers to something the scene or the resource store owns; a child that is missing
// leaves its field empty.
class GameTools {
public:
    // The registry, built on the first call.
    static GameTools* Init();
    // Forgets the registry; the next Init() builds a fresh one.
    static void Close();
    static GameTools* tool;

    // Component T of the first active object called `name` in the whole scene, or empty.
    template <class T>
    static T* FindObject(std::string_view name);
    // Component T of the child path `name` below `parent` (switched-off children too), or empty.
    template <class T>
    static T* FindObject(engine::Transform* parent, std::string_view name);
    static engine::GameObject* FindObject(engine::Transform* parent, std::string_view name);

    engine::Canvas* main_canvas = nullptr;
    CamFlower* camFlower = nullptr;
    PlayerTankUnit* player = nullptr;
    engine::LowPassFilter* bgmPassFilter = nullptr;
    engine::AudioSource* bgm = nullptr;
    engine::GameObject* mainUI_root = nullptr;
    engine::GameObject* mainBtns_root = nullptr;
    Sound_Music_state* sound_Music_State = nullptr;
    SkillSelect_state* selectSkills = nullptr;
    Tutorial_state* tutorial_State = nullptr;
    engine::Button* btn_startGame = nullptr;
    engine::Image* img_title = nullptr;
    engine::Button* btn_endGame = nullptr;
    engine::GameObject* pauseBtns_root = nullptr;
    engine::Button* btn_resume = nullptr;
    engine::Button* btn_backMain = nullptr;
    AD_ExtraLife_state* aD_ExtraLife_State = nullptr;
    engine::GameObject* gmovUI_root = nullptr;
    engine::Button* btn_back = nullptr;
    engine::Button* btn_againe = nullptr;
    engine::Text* txt_Allscore = nullptr;
    engine::GameObject* inGameUI_root = nullptr;
    engine::GameObject* playerHUD = nullptr;
    engine::GameObject* playerCtrl = nullptr;
    TouchUtil* touchUtil = nullptr;
    NowSkill_state* nowSkill_State = nullptr;
    JoyStickUtil* joyStickUtil = nullptr;
    engine::Slider* cannonCursor = nullptr;
    engine::Slider* mgCursor = nullptr;
    engine::Button* btn_pause = nullptr;
    ButtonPlus* btn_repair = nullptr;
    engine::Slider* sld_repairing = nullptr;
    engine::Text* txt_repair = nullptr;
    engine::Text* txt_nowscore = nullptr;
    engine::Image* img_playerLifeHolder = nullptr;
    PlayerKillHint* mgHint = nullptr;
    PlayerKillHint* cannonHint = nullptr;
    engine::Slider* sld_bltiming = nullptr;

    // Templates and sprites are held as resource paths; empty when the path names nothing.
    std::string player_cannon, player_mGbullet, enemy_mGbullet, enemy_AT_rocket, bulletfx_stone,
        bulletfx_metal;
    std::string au_Cannon, au_mg1, au_mg2, au_mg3, au_ATpao, au_mgChiiii, au_hited, au_hitenemy, au_repair,
        au_exp;
    std::string ico_skill_1, ico_skill_2, ico_skill_3, ico_skill_4, ico_skill_5, ico_skill_6, ico_skill_7,
        ico_skill_8, ico_skill_9, ico_skill_10, ico_skill_11;
    std::string title_CN, title_EN;
    engine::AudioMixer* mixer_sfx = nullptr;
    engine::AudioMixer* mixer_music = nullptr;

    // A template path if it names a template, else empty (and the reason in the log).
    static std::string LoadTemplate(const std::string& path);
    static std::string LoadSprite(const std::string& path);

private:
    GameTools();
    static void SetLabel(engine::GameObject* node, const std::string& key);
};

template <class T>
T* GameTools::FindObject(std::string_view name) {
    engine::Scene* scene = engine::Scene::current();
    engine::GameObject* go = scene ? scene->Find(name) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}

template <class T>
T* GameTools::FindObject(engine::Transform* parent, std::string_view name) {
    engine::GameObject* go = FindObject(parent, name);
    if (!go) return nullptr;
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return go;
    else if constexpr (std::is_same_v<T, engine::Transform>)
        return go->transform();
    else
        return go->GetComponent<T>();
}

}  // namespace ironlane
