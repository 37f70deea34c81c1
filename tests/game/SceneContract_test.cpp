// Every object of the scene that the game's code looks up: its path, the kinds it must carry, its
// state at load, its tag and layer. A missing or misnamed object fails here, not in a player's game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/assets/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/scene/GameObject.h"
#include "game/GameTools.h"
#include "support/GameHarness.h"

namespace ironlane {
namespace {

// Holds the scene, the registry and the templates to tables of what the game expects of them. One
// test walks kScene over a scene loaded by hand, one checks that the GameTools registry filled its
// pointers and resource names, and one instantiates templates and sound prefabs. HasKind turns the
// kind names of the tables into component checks for the first and the last. A missing object
// stops its test through ASSERT, because the next lines dereference it, while wrong kinds, states,
// tags and layers are EXPECTs, so one run can report several.
enum class Active { Yes, No, Any };

// One row of kScene. Its demands are a minimum: further components on the object go unnoticed, and
// an empty kinds list still requires that the object exists.
struct Entry {
    const char* path;
    // Each name goes to HasKind and must match a kindName() exactly, apart from "Collider", which
    // is looked up by type.
    std::vector<std::string> kinds;
    // Compared with the object's own switch, not with its parents'. PauseBtns is No while
    // btn_resume below it is Yes, and both rows hold at once. Any leaves the state unchecked.
    Active active;
    // Must not be nullptr: the loop reads the first character through *e.tag, and for "" that is
    // the terminator, which skips the check. The same goes for layer.
    const char* tag;    // "" when free
    const char* layer;  // "" when free
};

// Parents stand before their children, so when a whole branch is gone the failure names its
// topmost listed object. Paths are matched as spelled, odd spellings included, so renaming an
// object in the scene means changing its row and the code that looks it up. A new lookup in the
// game is covered only once it has a row here.
const Entry kScene[] = {
    {"Canvas", {"Canvas"}, Active::Yes, "", ""},
    {"CamRoot", {"CamFlower"}, Active::Yes, "", ""},
    {"CamRoot/Cam", {}, Active::Yes, "", ""},
    {"CamRoot/PlayerPos", {}, Active::Any, "", ""},
    {"CamRoot/PlayerPos/StartCamPos", {}, Active::Any, "", ""},
    {"CamRoot/PlayerPos/SkillCamPos", {}, Active::Any, "", ""},
    {"CamRoot/AimCamPos", {}, Active::Any, "", ""},
    {"CamRoot/NomalCamPos", {}, Active::Any, "", ""},
    {"Player", {"PlayerTankUnit", "Collider", "Animation"}, Active::Yes, "Player", "Player"},
    {"Player/MG_r", {"MGUnit"}, Active::Yes, "", ""},
    {"Player/MG_r/shoot_pos", {}, Active::Any, "", ""},
    {"Player/MG_l", {"MGUnit"}, Active::Any, "", ""},
    {"Player/MG_l/shoot_pos", {}, Active::Any, "", ""},
    {"Player/TankFree_Green", {}, Active::Yes, "", ""},
    {"Player/PlayerHUD", {}, Active::Any, "", ""},
    {"bgm", {"AudioSource", "LowPassFilter"}, Active::Yes, "", ""},
    {"GameController", {"GameController"}, Active::Yes, "", ""},
    {"GameController/EnemyUnitySpownPos", {}, Active::Any, "", ""},
    {"GameController/EnemyUnityDesPos", {}, Active::Any, "", ""},
    {"Floors", {}, Active::Yes, "", ""},
    {"Floors/Floor_1", {"Collider"}, Active::Yes, "", "Floor"},
    {"Floors/Floor_1/Chag_Detec", {}, Active::Any, "", ""},
    {"Floors/Floor_2", {"Collider"}, Active::Yes, "", "Floor"},
    {"Floors/Floor_2/Chag_Detec", {}, Active::Any, "", ""},
    {"Canvas/UI", {}, Active::Any, "", ""},
    {"Canvas/UI/MainBtns", {}, Active::Any, "", ""},
    {"Canvas/UI/MainBtns/btn_startGame", {"Button"}, Active::Yes, "", ""},
    {"Canvas/UI/MainBtns/img_title", {"Image"}, Active::Yes, "", ""},
    {"Canvas/UI/MainBtns/btn_endGame", {"Button"}, Active::Yes, "", ""},
    {"Canvas/UI/PauseBtns", {}, Active::No, "", ""},
    {"Canvas/UI/PauseBtns/btn_resume", {"Button"}, Active::Yes, "", ""},
    {"Canvas/UI/PauseBtns/btn_backMain", {"Button"}, Active::Yes, "", ""},
    {"Canvas/UI/GamerOverUI", {}, Active::No, "", ""},
    {"Canvas/UI/GamerOverUI/btns", {}, Active::Yes, "", ""},
    {"Canvas/UI/GamerOverUI/btns/btn_back", {"Button"}, Active::Yes, "", ""},
    {"Canvas/UI/GamerOverUI/btns/btn_againe", {"Button"}, Active::Yes, "", ""},
    {"Canvas/UI/GamerOverUI/AllScore", {"Text"}, Active::Yes, "", ""},
    {"Canvas/UI/GamerOverUI/AllScore/Text", {"Text"}, Active::Yes, "", ""},
    {"Canvas/UI/Sound&Music", {"Sound_Music_state"}, Active::Any, "", ""},
    {"Canvas/UI/Sound&Music/togs", {}, Active::Yes, "", ""},
    {"Canvas/UI/Sound&Music/togs/tog_sfx", {"Toggle"}, Active::Yes, "", ""},
    {"Canvas/UI/Sound&Music/togs/tog_music", {"Toggle"}, Active::Yes, "", ""},
    {"Canvas/UI/SelectSkills", {"SkillSelect_state"}, Active::No, "", ""},
    {"Canvas/UI/SelectSkills/SkillsHolder", {}, Active::Yes, "", ""},
    {"Canvas/UI/SelectSkills/btn_randSkill", {"Button"}, Active::Yes, "", ""},
    {"Canvas/UI/SelectSkills/btn_ADgetAll", {"Button"}, Active::Yes, "", ""},
    {"Canvas/UI/SelectSkills/btn_back", {"Button"}, Active::Any, "", ""},
    {"Canvas/UI/WatchADExLifeUI", {"AD_ExtraLife_state"}, Active::No, "", ""},
    {"Canvas/UI/WatchADExLifeUI/Image", {"FadeGroup"}, Active::Yes, "", ""},
    {"Canvas/UI/WatchADExLifeUI/Image/Text", {"Text"}, Active::Yes, "", ""},
    {"Canvas/UI/WatchADExLifeUI/btn_AD_MoreLife", {"Button"}, Active::Yes, "", ""},
    {"Canvas/UI/WatchADExLifeUI/btn_back", {"Button"}, Active::Yes, "", ""},
    {"Canvas/Tutorial", {"Tutorial_state", "HollowOutMask", "RectTransform"}, Active::No, "", ""},
    {"Canvas/Tutorial/t_skill", {"Image", "RectTransform"}, Active::Yes, "", ""},
    {"Canvas/Tutorial/t_move", {"Image", "RectTransform"}, Active::Yes, "", ""},
    {"Canvas/Tutorial/t_shoot", {"Image", "RectTransform"}, Active::Yes, "", ""},
    {"Canvas/Tutorial/t_fire", {"Image", "RectTransform"}, Active::Yes, "", ""},
    {"Canvas/Tutorial/t_repair", {"Image", "RectTransform"}, Active::Yes, "", ""},
    {"Canvas/Tutorial/img_hand", {"Animation"}, Active::Any, "", ""},
    {"Canvas/Tutorial/txt_tutor", {"Text"}, Active::Yes, "", ""},
    {"Canvas/Game", {}, Active::Any, "", ""},
    {"Canvas/Game/PlayerHUD", {}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerHUD/NowSkillHolder", {"NowSkill_state"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerHUD/NowSkillHolder/img_skill", {"Image", "RectTransform"}, Active::No, "", ""},
    {"Canvas/Game/PlayerHUD/img_score", {}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerHUD/img_score/Score", {"Text"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerHUD/img_score/Score/txt_score", {"Text"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerHUD/img_life", {"Image"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerCtrl", {}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerCtrl/TouchUtil", {"TouchUtil", "RectTransform"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerCtrl/TouchUtil/stk", {"Image", "RectTransform"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerCtrl/JoyStickUtil", {"JoyStickUtil"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerCtrl/JoyStickUtil/ico_mg", {"Image"}, Active::No, "", ""},
    {"Canvas/Game/PlayerCtrl/JoyStickUtil/ico_cann", {"Image"}, Active::No, "", ""},
    {"Canvas/Game/PlayerCtrl/JoyStickUtil/ico_cann/Slider", {"Slider"}, Active::No, "", ""},
    {"Canvas/Game/PlayerCtrl/PlayerTankAim", {"Slider", "FadeGroup"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerCtrl/PlayerTankAim/KillsHolder", {"PlayerKillHint"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerCtrl/PlayerTankAim/KillsHolder/mask",
     {"RectTransform", "FadeGroup"},
     Active::No,
     "",
     ""},
    {"Canvas/Game/PlayerCtrl/PlayerMGAim", {"Slider", "FadeGroup"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerCtrl/PlayerMGAim/KillsHolder", {"PlayerKillHint"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerCtrl/PlayerMGAim/KillsHolder/mask",
     {"RectTransform", "FadeGroup"},
     Active::No,
     "",
     ""},
    {"Canvas/Game/PlayerCtrl/btn_pause", {"Button"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerCtrl/btn_repair", {"ButtonPlus"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerCtrl/sld_repairing", {"Slider"}, Active::No, "", ""},
    {"Canvas/Game/PlayerCtrl/sld_repairing/txt_repair", {"Text"}, Active::Yes, "", ""},
    {"Canvas/Game/PlayerCtrl/sld_repairing/ico_", {"Image"}, Active::Yes, "", ""},
};

// Tries the two special names first and then compares the kind with the name of each component on
// the object.
bool HasKind(engine::GameObject* go, const std::string& kind) {
    // Asked by C++ type, so the tables need not know which kind name the collider component
    // reports.
    if (kind == "Collider") return go->GetComponent<engine::Collider>() != nullptr;
    // Being a rectangle is a property of the object's transform, so the transform's own kind name
    // is tested. The std::string makes == compare the text and not two pointers.
    if (kind == "RectTransform") return std::string(go->transform()->kindName()) == "RectTransform";
    for (const auto& c : go->components())
        if (kind == c->kindName()) return true;
    // A misspelt kind in a table ends here as well, so a "lacks" message can mean a wrong table
    // entry as much as a missing component.
    return false;
}

}  // namespace

// Compares the scene with kScene while construction is still open and before any frame is stepped,
// so the Active column describes the state at load and not the state in play.
TEST(SceneContract, EveryLookedUpObjectExistsWithItsKindsStateTagAndLayer) {
    GameHarness::Config config;
    // The harness must not load the scene itself, since construction has to be opened before the
    // load.
    config.loadScene = false;
    GameHarness game(config);
    // Read the file as loaded, before any behaviour changes it.
    game.scene().BeginConstruction();
    game.run().LoadScene();
    for (const Entry& e : kScene) {
        // Looked up by full path from the scene's root, inactive objects included: rows such as
        // Canvas/UI/PauseBtns expect an object that is switched off.
        engine::GameObject* go = game.Find(e.path);
        ASSERT_NE(go, nullptr) << e.path;
        for (const std::string& k : e.kinds) EXPECT_TRUE(HasKind(go, k)) << e.path << " lacks " << k;
        if (e.active != Active::Any) {
            // The right side is true for Yes and false for No. Any would give false too and be
            // treated as No, which is why the condition above keeps it out.
            EXPECT_EQ(go->activeSelf(), e.active == Active::Yes) << e.path;
        }
        // Tag and layer are free independently: Player has both checked, while Floors/Floor_1 has
        // "" as its tag and only its layer checked.
        if (*e.tag) {
            EXPECT_EQ(go->tag(), e.tag) << e.path;
        }
        if (*e.layer) {
            // The layer is compared by name, so the table does not depend on how the layers are
            // numbered.
            EXPECT_EQ(engine::Layers::LayerToName(go->layer()), e.layer) << e.path;
        }
    }
    // Closes the construction opened before the load. It comes after the loop so that nothing it
    // sets off can change a state before its row has been compared.
    game.scene().EndConstruction();
}

// Covers the registry from its own side: kScene shows that the objects exist, this shows that
// Init() ended up with a value in the fields listed here.
TEST(SceneContract, TheRegistryFindsEverythingItLooksUp) {
    GameHarness game;
    GameTools* t = GameTools::Init();
    // const void* lets pointers to unrelated types share one array. The list is kept by hand, so a
    // field added to the registry is not checked until it is added here too.
    const void* fields[] = {t->main_canvas,
                            t->camFlower,
                            t->player,
                            t->bgmPassFilter,
                            t->bgm,
                            t->mainUI_root,
                            t->mainBtns_root,
                            t->sound_Music_State,
                            t->selectSkills,
                            t->tutorial_State,
                            t->btn_startGame,
                            t->img_title,
                            t->btn_endGame,
                            t->pauseBtns_root,
                            t->btn_resume,
                            t->btn_backMain,
                            t->aD_ExtraLife_State,
                            t->gmovUI_root,
                            t->btn_back,
                            t->btn_againe,
                            t->txt_Allscore,
                            t->inGameUI_root,
                            t->playerHUD,
                            t->playerCtrl,
                            t->touchUtil,
                            t->nowSkill_State,
                            t->joyStickUtil,
                            t->cannonCursor,
                            t->mgCursor,
                            t->btn_pause,
                            t->btn_repair,
                            t->sld_repairing,
                            t->txt_repair,
                            t->txt_nowscore,
                            t->img_playerLifeHolder,
                            t->mgHint,
                            t->cannonHint,
                            t->sld_bltiming,
                            t->mixer_sfx,
                            t->mixer_music};
    // The index in the message counts from 0 in the order above: #0 is main_canvas and #2 is
    // player. Appending new fields at the end keeps the earlier numbers.
    for (size_t i = 0; i < std::size(fields); ++i) EXPECT_NE(fields[i], nullptr) << "registry field #" << i;
    // Holds the addresses of the registry's strings, so the loop reads the members themselves
    // without copying them.
    const std::string* paths[] = {
        &t->player_cannon,  &t->player_mGbullet, &t->enemy_mGbullet, &t->enemy_AT_rocket, &t->bulletfx_stone,
        &t->bulletfx_metal, &t->au_Cannon,       &t->au_mg1,         &t->au_mg2,          &t->au_mg3,
        &t->au_ATpao,       &t->au_mgChiiii,     &t->au_hited,       &t->au_hitenemy,     &t->au_repair,
        &t->au_exp,         &t->ico_skill_1,     &t->ico_skill_2,    &t->ico_skill_3,     &t->ico_skill_4,
        &t->ico_skill_5,    &t->ico_skill_6,     &t->ico_skill_7,    &t->ico_skill_8,     &t->ico_skill_9,
        &t->ico_skill_10,   &t->ico_skill_11,    &t->title_CN,       &t->title_EN};
    // Shows that a name was set, not that it leads to a resource; the template test loads its own
    // written-out paths. #4 is bulletfx_stone.
    for (size_t i = 0; i < std::size(paths); ++i) EXPECT_FALSE(paths[i]->empty()) << "resource #" << i;
}

// Instances pile up in the scene, as none is destroyed between rows. That does no harm to the
// checks, because each one starts from the pointer Instantiate returned and not from a search by
// name. No frame is stepped, so the instances are examined as they were created.
TEST(SceneContract, EveryTemplateLoadsWithItsKindsTagLayerAndClips) {
    GameHarness game;
    // A node below the template's root ("" for the root itself) and the kinds it must carry.
    struct Node {
        const char* path;
        // May be empty, which asks only that the node exists, as for the launch_pos and shoot_pos
        // nodes.
        std::vector<std::string> kinds;
    };
    // One template with the nodes to check in it. Tag and layer are tested on the template's root
    // alone, never on the nodes. With an empty nodes list, as in the VFX rows, the template only
    // has to instantiate.
    struct T {
        const char* path;
        const char* tag;
        const char* layer;
        std::vector<Node> nodes;
    };
    // Shared by the four projectile rows, so a kind added here is demanded of the player's and the
    // enemies' shots alike.
    const std::vector<std::string> shot = {"ProjectileUnit", "Collider"};
    // For the two guns mounted on the bunker. Unlike the root of en_ATGUN they are not required to
    // have a Collider. The "EnemyATGun" entry also switches on the clip check in the loop below.
    const std::vector<std::string> atGun = {"EnemyATGun", "Animation"};
    // The player's two projectiles carry the tag "Player" but the layer "Default", whereas the
    // enemies' carry "Enemy" for both.
    const T templates[] = {
        {"Prefab/CannonBall", "Player", "Default", {{"", shot}}},
        {"Prefab/Bullet_player", "Player", "Default", {{"", shot}}},
        {"Prefab/Bullet_enemy", "Enemy", "Enemy", {{"", shot}}},
        {"Prefab/AT_rocket", "Enemy", "Enemy", {{"", shot}}},
        {"Prefab/en_Anti-tank_barrier", "Enemy", "Enemy", {{"", {"EnemyAnitBarrier", "Collider"}}}},
        {"Prefab/en_ATGUN",
         "Enemy",
         "Enemy",
         {{"", {"EnemyATGun", "Animation", "Collider"}}, {"AT_rocket", {}}, {"AT_rocket/launch_pos", {}}}},
        {"Prefab/en_Bunker",
         "Enemy",
         "Enemy",
         {{"", {"EnemyBunker", "Collider"}},
          {"en_AT_s_R", atGun},
          {"en_AT_s_R/AT_rocket/launch_pos", {}},
          {"en_AT_s_L", atGun},
          {"en_AT_s_L/AT_rocket/launch_pos", {}},
          {"MG", {"MGUnit"}},
          {"MG/shoot_pos", {}}}},
        {"Prefab/en_ZeroFighter",
         "Enemy",
         "Enemy",
         {{"", {"EnemyZeroFighter", "Collider"}},
          {"mesh/LightPlane_FrontPropeller", {}},
          {"mesh/MG_L", {"MGUnit"}},
          {"mesh/MG_L/shoot_pos", {}},
          {"mesh/MG_R", {"MGUnit"}},
          {"mesh/MG_R/shoot_pos", {}}}},
        {"Prefab/UpgradeStation",
         "",
         "",
         {{"", {"Upgrade_Item", "Collider"}}, {"ico_upgrade", {"SpriteRenderer"}}}},
        {"Prefab/UI/hpBar", "", "", {{"", {"Slider", "RectTransform"}}}},
        {"Prefab/UI/MsgPop", "", "", {{"", {"MsgPop", "FadeGroup"}}}},
        {"Prefab/VFX/BigExplosionEffect", "", "", {}},
        {"Prefab/VFX/SmallExplosionEffect", "", "", {}},
        {"Prefab/VFX/BulletImpactStoneEffect", "", "", {}},
        {"Prefab/VFX/BulletImpactMetalEffect", "", "", {}},
    };
    for (const T& t : templates) {
        engine::GameObject* go = engine::Resources::Instantiate(t.path, game.scene());
        ASSERT_NE(go, nullptr) << t.path;
        if (*t.tag) {
            EXPECT_EQ(go->tag(), t.tag) << t.path;
        }
        if (*t.layer) {
            EXPECT_EQ(engine::Layers::LayerToName(go->layer()), t.layer) << t.path;
        }
        for (const Node& n : t.nodes) {
            // For "" the first character is the terminator, so the root's own transform is taken.
            // Otherwise the path is resolved from the root: "mesh/MG_L/shoot_pos" lies three
            // levels below it.
            engine::Transform* at = *n.path ? go->transform()->Find(n.path) : go->transform();
            ASSERT_NE(at, nullptr) << t.path << " › " << n.path;
            for (const std::string& k : n.kinds)
                EXPECT_TRUE(HasKind(at->gameObject(), k)) << t.path << " › " << n.path << " lacks " << k;
            // Every anti-tank gun plays the attack clip as its default.
            if (auto* anim = at->gameObject()->GetComponent<engine::Animation>();
                anim && std::find(n.kinds.begin(), n.kinds.end(), "EnemyATGun") != n.kinds.end()) {
                // Reached for three nodes in the table: the root of en_ATGUN and the bunker's
                // en_AT_s_R and en_AT_s_L.
                EXPECT_EQ(anim->clip, "en_atk_rocket") << t.path << " › " << n.path;
                // The line above compares only a name; this one makes sure that the component can
                // also deliver a clip under it.
                EXPECT_NE(anim->GetClip("en_atk_rocket"), nullptr) << t.path << " › " << n.path;
            }
        }
    }
    // File names below Prefab/SFX, written out here and not read from the registry's au_ strings,
    // so a new sound has to be added by hand.
    for (const char* sound : {"au_Cannon", "au_hited", "au_hitenemy", "au_mg1", "au_mg2", "au_mg3",
                              "au_ATpao", "au_chiii", "au_repair", "au_exp"}) {
        // The first operand has to be a std::string, since + cannot join two C strings. "au_exp"
        // becomes "Prefab/SFX/au_exp".
        std::string path = std::string("Prefab/SFX/") + sound;
        engine::GameObject* go = engine::Resources::Instantiate(path, game.scene());
        ASSERT_NE(go, nullptr) << path;
        // Both kinds are required on the root of the sound's template; a component on a child
        // would not count.
        EXPECT_TRUE(HasKind(go, "SFXCtrl")) << path;
        EXPECT_TRUE(HasKind(go, "AudioSource")) << path;
    }
}

}  // namespace ironlane
