/*
 * Holds the game's resource paths and its texts in two languages, and measures the screen against
 * a reference size. The texts start as a constant row table, which the first call of lans() turns
 * into a map; GetText then picks by key and by now_Lan. The path strings are built during static
 * initialisation, so the static initialisers of other source files must not read them.
 */
#include "game/Const.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"

namespace ironlane {

const std::string Const::playerTag = "Player";
const std::string Const::enemyTag = "Enemy";

const std::string Const::path_player_cannon = "Prefab/CannonBall";
const std::string Const::path_player_MGbullet = "Prefab/Bullet_player";
const std::string Const::path_enemy_MGbullet = "Prefab/Bullet_enemy";
const std::string Const::path_enemy_AT_rocket = "Prefab/AT_rocket";
const std::string Const::path_enemy_HPBar = "Prefab/UI/hpBar";
const std::string Const::path_player_desFx = "Prefab/VFX/BigExplosionEffect";
// The next two names give the same template path, yet they are separate strings: changing one
// effect leaves the other as it is.
const std::string Const::path_enemyAT_desFx = "Prefab/VFX/SmallExplosionEffect";
const std::string Const::path_enemyAtB_desFx = "Prefab/VFX/SmallExplosionEffect";
const std::string Const::path_enemyBK_desFx = "Prefab/VFX/BigExplosionEffect";
const std::string Const::path_bulletfx_stone = "Prefab/VFX/BulletImpactStoneEffect";
const std::string Const::path_bulletfx_metal = "Prefab/VFX/BulletImpactMetalEffect";
const std::string Const::path_au_Cannon = "Prefab/SFX/au_Cannon";
const std::string Const::path_au_hited = "Prefab/SFX/au_hited";
const std::string Const::path_au_hitenemy = "Prefab/SFX/au_hitenemy";
const std::string Const::path_au_mg1 = "Prefab/SFX/au_mg1";
const std::string Const::path_au_mg2 = "Prefab/SFX/au_mg2";
const std::string Const::path_au_mg3 = "Prefab/SFX/au_mg3";
const std::string Const::path_au_ATpao = "Prefab/SFX/au_ATpao";
const std::string Const::path_au_mgChiii = "Prefab/SFX/au_chiii";
const std::string Const::path_au_repair = "Prefab/SFX/au_repair";
const std::string Const::path_au_exp = "Prefab/SFX/au_exp";
const std::string Const::path_ico_skill_1 = "UI/ico_skill_1";
const std::string Const::path_ico_skill_2 = "UI/ico_skill_2";
const std::string Const::path_ico_skill_3 = "UI/ico_skill_3";
const std::string Const::path_ico_skill_4 = "UI/ico_skill_4";
const std::string Const::path_ico_skill_5 = "UI/ico_skill_5";
const std::string Const::path_ico_skill_6 = "UI/ico_skill_6";
const std::string Const::path_ico_skill_7 = "UI/ico_skill_7";
const std::string Const::path_ico_skill_8 = "UI/ico_skill_8";
const std::string Const::path_ico_skill_9 = "UI/ico_skill_9";
const std::string Const::path_ico_skill_10 = "UI/ico_skill_10";
const std::string Const::path_ico_skill_11 = "UI/ico_skill_11";
const std::string Const::path_title_EN = "UI/title_EN";
const std::string Const::path_title_CN = "UI/title_CN";

#if defined(IRONLANE_DEFAULT_LANG_EN)
Language Const::now_Lan = Language::EN;
#else
Language Const::now_Lan = Language::CN;
#endif

namespace {

// One text in both languages. The strings are literals, so the table needs no construction at run
// time and can be read from the first call on.
struct Row {
    const char* key;
    const char* cn;
    const char* en;
    bool upper;
};

// The localisation table, in its order. English texts marked `upper` are held in capitals.
constexpr Row kRows[] = {
    {"btn_startGame", "开始", "START", false},
    {"btn_resume", "继续", "RESUME", false},
    {"btn_backMain", "返回", "BACK", false},
    {"btn_againe", "再来一次", "RESTAR", false},
    {"btn_randSkill", "换一批", "RANDOM", false},
    {"btn_ad_GetAll", "我全都要", "GET ALL", true},
    {"btn_ad_life", "复活一次", "ONE MORE SHOT! ", false},
    {"btn_giveUp", "结束", "give Up", true},
    {"btn_back", "返回", "BACK", false},
    {"txt_score", "得分", "SCORE", false},
    {"txt_ad_lifeTips", "发现一次支援机会", "Oops!\nOne more TANK!", false},
    {"Barrier_killHint", "击中障碍", "barrier Hit", true},
    {"ATpao_killHint", "击中反坦克炮", "Anti-tank gun Hit", true},
    {"Bunker_killHint", "击中碉堡", "Bunker Hit", true},
    {"ZeroFighter_killHint", "击中战斗机", "ZeroFighter Hit", true},
    {"Tutor_skill", "点击选择一项基础技能", "Click to select a basic skill", true},
    {"Tutor_turn", "拖动摇杆控制坦克转向", "Drag joystick to control tank steering", true},
    {"Tutor_mgShoot", "点击屏幕切换机枪射击", "Tap the screen to switch to mg fire", true},
    {"Tutor_connanShoot", "拖动屏幕控制主炮瞄准\n松开开火",
     "Drag screen to control main gun aiming release to fire", true},
    {"Tutor_repair", "你的坦克损坏了\n连续点击进行维修", "Your tank is damaged\ncontinuously click to repair",
     true},
    {"Skill_maxHpUp", "加厚装甲", "Extra armor", true},
    {"Skill_cannonCDLow", "减少主炮冷却", "lower cannon CD", true},
    {"Skill_cannonAimBltUp", "增加瞄准子弹时间", "higher aim time", true},
    {"Skill_cannonDmgUp", "加主炮伤害", "higher cannon dmg", true},
    {"Skill_mgCDLow", "机枪射更久", "longer mg shoot", true},
    {"Skill_mgRecoilLow", "机枪自动瞄准", "mg auto aim", true},
    {"Skill_doubleMg", "两把机枪", "two mg", true},
    {"Skill_mgDmgUp", "机枪加伤害", "higher mg dmg", true},
    {"Skill_RepareTimeLow", "减少修车时间", "lower RepareTime", true},
    {"Skill_OneMoreLife", "多一条命", "Extra tank", true},
    {"Skill_ATKToRepare", "攻击维修(吸血)", "Attack Repare", true},
};

// Works byte by byte, which suits the plain English column; Chinese texts are not passed through
// it. The cast to unsigned char matters because toupper is undefined for negative values other
// than EOF. "give Up" becomes "GIVE UP", and a line break stays a line break.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Built once, on the first call, and kept until the process ends, so references to it stay valid.
// Both languages are stored for each key, which means a change of now_Lan needs no rebuild. If two
// rows shared a key, the later one would replace the earlier.
const std::map<std::string, std::map<Language, std::string>>& Const::lans() {
    static const auto table = [] {
        std::map<std::string, std::map<Language, std::string>> t;
        for (const Row& r : kRows) {
            std::map<Language, std::string> texts;
            texts[Language::CN] = r.cn;
            texts[Language::EN] = r.upper ? Upper(r.en) : std::string(r.en);
            t[r.key] = std::move(texts);
        }
        return t;
    }();
    return table;
}

// Returns a copy in the language of the moment, so a caller that keeps the string must ask again
// after now_Lan changes. "btn_resume" gives "RESUME" in English.
std::string Const::GetText(const std::string& key) {
    const auto& table = lans();
    auto it = table.find(key);
    if (it == table.end()) {
        engine::Log::Error("no text for key \"" + key + "\"");
        return key;
    }
    // at() throws for a language the row does not hold. A new Language value therefore needs a
    // column in Row and a line in lans() before now_Lan may take it.
    return it->second.at(now_Lan);
}

float Const::GetScreenW() {
    return static_cast<float>(engine::Screen::width());
}
float Const::GetScreenH() {
    return static_cast<float>(engine::Screen::height());
}
// A screen 1080 pixels wide gives 1 and one of 540 gives 0.5.
float Const::GetW_Coefficient() {
    return GetScreenW() / 1080.0f;
}
// Independent of the width factor: on a 1080 by 1170 screen this is 0.5 while the width factor is
// 1.
float Const::GetH_Coefficient() {
    return GetScreenH() / 2340.0f;
}

}  // namespace ironlane
