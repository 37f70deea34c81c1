#pragma once
#include <map>
#include <string>

#include "game/Language.h"

namespace ironlane {

// The game's fixed values: side names, resource paths, the driving score step, the reference
// screen and the localisation table.
class Const {
public:
    // Side names: object tags and physics layer names at once.
    static const std::string playerTag;
    static const std::string enemyTag;

    static const std::string path_player_cannon;
    static const std::string path_player_MGbullet;
    static const std::string path_enemy_MGbullet;
    static const std::string path_enemy_AT_rocket;
    static const std::string path_enemy_HPBar;
    static const std::string path_player_desFx;
    static const std::string path_enemyAT_desFx;
    static const std::string path_enemyAtB_desFx;
    static const std::string path_enemyBK_desFx;
    static const std::string path_bulletfx_stone;
    static const std::string path_bulletfx_metal;
    static const std::string path_au_Cannon;
    static const std::string path_au_hited;
    static const std::string path_au_hitenemy;
    static const std::string path_au_mg1;
    static const std::string path_au_mg2;
    static const std::string path_au_mg3;
    static const std::string path_au_ATpao;
    static const std::string path_au_mgChiii;
    static const std::string path_au_repair;
    static const std::string path_au_exp;
    static const std::string path_ico_skill_1, path_ico_skill_2, path_ico_skill_3, path_ico_skill_4,
        path_ico_skill_5, path_ico_skill_6, path_ico_skill_7, path_ico_skill_8, path_ico_skill_9,
        path_ico_skill_10, path_ico_skill_11;
    static const std::string path_title_EN;
    static const std::string path_title_CN;

    // Score the driving task adds every 2 seconds while the tank is active.
    static constexpr int playerAddScroe = 1;
    // The advertising application key is a setting of the rewarded-video service
    // (engine/ads), not a value in code.

    // The language of every text; a build may start in English (--lang en).
    static Language now_Lan;
    // key → (language → text).
    static const std::map<std::string, std::map<Language, std::string>>& lans();

    // The text of `key` in the current language. An unknown key is a fault of the caller: it is
    // logged and the key itself is returned so that the screen still comes up.
    static std::string GetText(const std::string& key);

    static float GetScreenW();
    static float GetScreenH();
    // Screen size against the 1080 × 2340 reference the UI distances were set for.
    static float GetW_Coefficient();
    static float GetH_Coefficient();
};

}  // namespace ironlane
