/*
 * Runs a play session from the title screen to game over and back, and keeps the track under the
 * tank. Button handlers switch panels and music, while OnGameInit, OnGameStart and OnGameOver
 * change the state of play. Spawn loops run as tasks and read their interval anew each round;
 * Update follows the tank, despawns enemies around desPos and moves the floor pieces on. Points
 * enter through AddScroe, which refreshes the label and lets LevelStep shorten the intervals or
 * place an upgrade station. Much of the state is static and outlives an instance, so
 * ResetClassState has to restore it.
 */
#include "game/GameController.h"

#include <algorithm>

#include "camera/CamFlower.h"
#include "controls/TouchUtil.h"
#include "engine/ads/AdSettings.h"
#include "engine/ads/RewardedVideoService.h"
#include "engine/app/Application.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/pool/Pools.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/Const.h"
#include "game/GameTools.h"
#include "tank/PlayerTankUnit.h"
#include "ui/AD_ExtraLife_state.h"
#include "ui/SkillSelect_state.h"
#include "ui/Sound_Music_state.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

using engine::Vector3;

// Set in Awake and cleared in OnDestroy; it does not own the controller and is null before and
// after its life.
GameController* GameController::init = nullptr;
std::string GameController::adStr;
// Enemies appear up to this far to either side of spownPos along x.
float GameController::pos_limt = 5.0f;
// Runs from 1 to 6; LevelStep raises it by score.
int GameController::gameLevel = 1;
// True from a fresh OnGameStart until OnGameOver or OnGameInit, and it stays true through pauses
// and skill selection on the way.
bool GameController::isGaming = false;
int GameController::score = 0;
engine::TweenHandle GameController::tween_txtFX;
engine::Callback<> GameController::onGameOverEvent;
std::vector<PlayerTankSkill> GameController::playerTankSkills;

namespace {
// Half-extents of the clean-up and floor-detector boxes: 40 wide, 40 high, 8 along the track.
constexpr Vector3 kBoxHalfExtents{20, 20, 4};
// Height the controller keeps below the tank's track line.
constexpr float kFollowHeight = -3.6f;

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// Switches the whole object that carries the component, not just the component. A null pointer is
// passed over, so a scene may lack a panel.
template <class C>
void Show(C* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
// Sets volume and playback together. The pause and resume buttons change the volume alone and
// leave the source enabled.
void SetMusic(float volume, bool on) {
    auto* tools = GameTools::Init();
    if (!tools->bgm) return;
    tools->bgm->SetVolume(volume);
    tools->bgm->SetEnabled(on);
}
engine::Scene& SceneOf(engine::Behaviour* b) {
    return *b->gameObject()->scene();
}
}  // namespace

// The values repeat the definitions at the top of the file; a change to a starting value has to be
// made in both places.
void GameController::ResetClassState() {
    init = nullptr;
    adStr.clear();
    pos_limt = 5.0f;
    gameLevel = 1;
    isGaming = false;
    score = 0;
    tween_txtFX = {};
    onGameOverEvent.Clear();
    playerTankSkills.clear();
}

void GameController::Reflect(engine::FieldVisitor& v) {
    v.Ref("floors_holder", floors_holder);
}

void GameController::Awake() {
    GameTools* tools = GameTools::Init();
    // The game runs at 60 frames per second. (The engine always delivers touches as the primary
    // pointer.)
    SceneOf(this).time().SetTargetFrameRate(60);
    // The title picture of the current language.
    if (tools->img_title)
        tools->img_title->SetSprite(Const::now_Lan == Language::EN ? tools->title_EN : tools->title_CN);
    // The advertising service: these handlers only log.
    auto& ads = engine::RewardedVideoService::global();
    // The two outcome handlers are added before Initialize, so a result reported during that call
    // still reaches them. Each handler is registered under this, the key OnDestroy removes it by.
    ads.onInitialized.Add(this, [] { engine::Log::Info("广告初始化成功"); });
    ads.onInitFailed.Add(this, [](const std::string& msg) { engine::Log::Info(msg + "*** 失败"); });
    ads.Initialize(engine::AdSettings::AppKey());
    ads.onVideoShown.Add(this, [](const std::string& msg) { engine::Log::Info(msg + "*** 广告播放了"); });
    ads.onVideoShowFailed.Add(this, [](const std::string& msg) { engine::Log::Info(msg + "*** 播放失败"); });
    // The controller other objects reach through GameController::init.
    init = this;
    // The track's two floor pieces and where enemies spawn and leave.
    floor_1 = GameTools::FindObject<engine::Transform>(floors_holder, "Floor_1");
    floor_2 = GameTools::FindObject<engine::Transform>(floors_holder, "Floor_2");
    // Maps each floor piece to its own detector, whose box LeapFrog tests for the tank.
    floor_ctrl[floor_1] = GameTools::FindObject<engine::Transform>(floor_1, "Chag_Detec");
    floor_ctrl[floor_2] = GameTools::FindObject<engine::Transform>(floor_2, "Chag_Detec");
    spownPos = GameTools::FindObject<engine::Transform>(transform(), "EnemyUnitySpownPos");
    desPos = GameTools::FindObject<engine::Transform>(transform(), "EnemyUnityDesPos");
    // The distance between controller and tank as placed in the scene, which FollowTank adds again
    // each frame. With the controller at z 10 and the tank at z 4 it is 6 along the track, so a
    // tank at z 50 puts the controller at 56.
    if (tools->player) _offset = transform()->position() - tools->player->transform()->position();
    en_barrier = GameTools::LoadTemplate("Prefab/en_Anti-tank_barrier");
    en_ATgun = GameTools::LoadTemplate("Prefab/en_ATGUN");
    en_Bunker = GameTools::LoadTemplate("Prefab/en_Bunker");
    en_ZeroFighter = GameTools::LoadTemplate("Prefab/en_ZeroFighter");
    item_upgradeStation = GameTools::LoadTemplate("Prefab/UpgradeStation");
    // The template names are the keys of the interval table, so this has to come after the four
    // enemy templates are loaded.
    SetStartIntervals();
    // The scale along z serves as the length of a floor piece, the step by which LeapFrog moves
    // one ahead of the other.
    z_offset = floor_1 ? floor_1->localScale().z : 0.0f;
    // The skill list: positions 0-10 follow the skill values, 11 is a second OneMoreLife.
    playerTankSkills.clear();
    // The text is looked up here and stored in the entry, so a later change of language does not
    // reach the list until it is built again.
    auto add = [](Skill s, const std::string& icon, const char* key) {
        playerTankSkills.emplace_back(s, icon, Const::GetText(key));
    };
    add(Skill::MaxHPUp, tools->ico_skill_1, "Skill_maxHpUp");
    add(Skill::CannonCDLow, tools->ico_skill_2, "Skill_cannonCDLow");
    add(Skill::CannonAimBltUp, tools->ico_skill_3, "Skill_cannonAimBltUp");
    add(Skill::CannonDmgUp, tools->ico_skill_4, "Skill_cannonDmgUp");
    add(Skill::MgCDLow, tools->ico_skill_5, "Skill_mgCDLow");
    add(Skill::MgRecoilLow, tools->ico_skill_6, "Skill_mgRecoilLow");
    add(Skill::DoubleMg, tools->ico_skill_7, "Skill_doubleMg");
    add(Skill::MgDmgUp, tools->ico_skill_8, "Skill_mgDmgUp");
    // List position and icon number part ways here: index 8 takes icon 10 and index 9 takes icon
    // 9. Neither can be worked out from the other.
    add(Skill::OneMoreLife, tools->ico_skill_10, "Skill_OneMoreLife");
    add(Skill::RepareTimeLow, tools->ico_skill_9, "Skill_RepareTimeLow");
    add(Skill::ATKToRepare, tools->ico_skill_11, "Skill_ATKToRepare");
    add(Skill::OneMoreLife, tools->ico_skill_10, "Skill_OneMoreLife");
    // The tutorial stays hidden until the start button shows it.
    Show(tools->tutorial_State, false);
}

// The advertising service is global and outlives this object, so its handlers have to go now.
void GameController::OnDestroy() {
    auto& ads = engine::RewardedVideoService::global();
    ads.onInitialized.Remove(this);
    ads.onInitFailed.Remove(this);
    ads.onVideoShown.Remove(this);
    ads.onVideoShowFailed.Remove(this);
    // Another controller may have taken the slot in its Awake already; its pointer must stay.
    if (init == this) init = nullptr;
}

void GameController::Start() {
    GameTools* tools = GameTools::Init();
    onGameOverEvent = [this] { OnGameOver(); };
    // Ties a button to a member function under this as the key, and skips a button the scene does
    // not have.
    auto wire = [this](engine::Button* b, void (GameController::*m)()) {
        if (b) b->onClick.Add(this, m);
    };
    wire(tools->btn_startGame, &GameController::OnStartButton);
    wire(tools->btn_endGame, &GameController::OnEndButton);
    wire(tools->btn_pause, &GameController::OnPauseButton);
    wire(tools->btn_resume, &GameController::OnResumeButton);
    wire(tools->btn_backMain, &GameController::OnBackMainButton);
    wire(tools->btn_back, &GameController::OnBackButton);
    wire(tools->btn_againe, &GameController::OnAgainButton);
    // The repair gauge's icon rocks for the life of the scene.
    if (auto* icon = GameTools::FindObject<engine::Transform>(
            tools->sld_repairing ? tools->sld_repairing->transform() : nullptr, "ico_")) {
        engine::Tweens::LocalRotate(icon, Vector3{0, 0, 20}, 0.4f)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    OnGameInit();
}

// Returns to the title screen from any state; Start and both back buttons come through here.
// Stopping the tasks first ends the spawn loops of a game left halfway.
void GameController::OnGameInit() {
    GameTools* tools = GameTools::Init();
    StopAllTasks();
    SetMusic(0.5f, true);
    if (tools->player) {
        tools->player->OnTankOver();
        tools->player->OnTankReady();
    }
    if (tools->touchUtil) tools->touchUtil->ResetSTK();
    Show(tools->mainUI_root, true);
    Show(tools->sound_Music_State, true);
    Show(tools->selectSkills, false);
    Show(tools->inGameUI_root, false);
    Show(tools->aD_ExtraLife_State, false);
    Show(tools->mainBtns_root, true);
    Show(tools->pauseBtns_root, false);
    Show(tools->gmovUI_root, false);
    if (tools->camFlower) tools->camFlower->PrepareCamPos();
    Show(tools->player, true);
    // Goes to SetScore rather than AddScroe, so the reset does not run the level check.
    SetScore(0);
    gameLevel = 1;
    isGaming = false;
}

// Serves two moments, told apart by isGaming: a new game, which resets enemies, intervals, tank,
// score and level, and the return from a skill choice during a game, which keeps them and tells
// the tank that the upgrade is finished.
void GameController::OnGameStart() {
    GameTools* tools = GameTools::Init();
    if (tools->touchUtil) tools->touchUtil->ResetSTK();
    SetMusic(0.5f, true);
    Show(tools->inGameUI_root, true);
    Show(tools->selectSkills, false);
    Show(tools->aD_ExtraLife_State, false);
    Show(tools->mainBtns_root, false);
    Show(tools->sound_Music_State, false);
    Show(tools->pauseBtns_root, false);
    Show(tools->gmovUI_root, false);
    if (tools->camFlower) tools->camFlower->StartGameCamPos();
    if (isGaming) {
        engine::Log::Info("中途技能选完了");
        if (tools->player) tools->player->OnUpgradeFinish();
    } else {
        if (tools->tutorial_State) tools->tutorial_State->HideState(0);
        ClearAllEnemys();
        RemoveUpgradeStation();
        // The last game may have left shorter waits: a barrier interval of 0.8 from level 6 goes
        // back to 2.2.
        SetStartIntervals();
        if (tools->player) {
            tools->player->OnTankReady();
            tools->player->OnTankGO();
        }
        SetScore(0);
        gameLevel = 1;
        isGaming = true;
    }
    // Needed on both paths, and it expects no loops to be running. OnGameInit and OnGameOver stop
    // them before a new game and LevelStep stops them when it reaches a station level; a second
    // set would double the enemies.
    StartSpawnTasks();
}

void GameController::OnGameOver() {
    GameTools* tools = GameTools::Init();
    // An unfinished step's overlay would cover the game-over buttons: no way off the screen.
    if (tools->tutorial_State) tools->tutorial_State->Interrupt();
    if (tools->player) tools->player->OnTankOver();
    Show(tools->player, false);
    if (tools->camFlower) tools->camFlower->PrepareCamPos();
    SetMusic(0.5f, false);
    Show(tools->inGameUI_root, false);
    Show(tools->selectSkills, false);
    Show(tools->mainBtns_root, false);
    Show(tools->pauseBtns_root, false);
    Show(tools->gmovUI_root, true);
    if (engine::Text* label = tools->txt_Allscore) {
        label->SetText("0");
        // The count-up calls the setter for a second, during which the label may be destroyed. The
        // handle turns false then, where a raw pointer would dangle.
        engine::Handle<engine::Text> h(label);
        engine::Tweens::TextTo(
            label,
            [h](const std::string& s) {
                if (h) h->SetText(s);
            },
            std::to_string(score), 1.0f);
    }
    StopAllTasks();
    // From here on LevelStep ignores points that still come in. The score itself is kept until
    // OnGameInit or OnGameStart sets it to zero.
    isGaming = false;
    gameLevel = 1;
}

void GameController::OnGameEnd() {
    engine::Application::Quit();
}

// Opens the skill choice and the first tutorial step but does not start play: isGaming stays
// false, so the next OnGameStart takes its new-game path.
void GameController::OnStartButton() {
    GameTools* tools = GameTools::Init();
    if (tools->selectSkills) tools->selectSkills->SetSkills();
    Show(tools->mainBtns_root, false);
    Show(tools->inGameUI_root, false);
    Show(tools->sound_Music_State, false);
    if (tools->tutorial_State) tools->tutorial_State->SetState(0, Vector3{0, -110, 0});
}

// Freezes the game by time scale and leaves isGaming and the spawn tasks alone, so OnResumeButton
// can carry on by undoing these steps.
void GameController::OnPauseButton() {
    GameTools* tools = GameTools::Init();
    Show(tools->pauseBtns_root, true);
    Show(tools->inGameUI_root, false);
    if (tools->player) tools->player->ResetCursor();
    SceneOf(this).time().SetTimeScale(0.0f);
    if (tools->bgm) tools->bgm->SetVolume(0.0f);
    Show(tools->sound_Music_State, true);
}

void GameController::OnResumeButton() {
    GameTools* tools = GameTools::Init();
    SceneOf(this).time().SetTimeScale(1.0f);
    Show(tools->pauseBtns_root, false);
    Show(tools->inGameUI_root, true);
    if (tools->bgm) tools->bgm->SetVolume(0.5f);
    Show(tools->sound_Music_State, false);
}

void GameController::OnBackMainButton() {
    ClearAllEnemys();
    OnGameInit();
    // The pause screen leaves the time scale at 0; without this the next game would start frozen.
    SceneOf(this).time().SetTimeScale(1.0f);
}

void GameController::OnBackButton() {
    ClearAllEnemys();
    OnGameInit();
    SceneOf(this).time().SetTimeScale(1.0f);
}

// Goes from game over to the skill choice without the title screen. OnGameOver has already stopped
// the spawn loops and cleared isGaming, and the score is reset later by OnGameStart.
void GameController::OnAgainButton() {
    GameTools* tools = GameTools::Init();
    ClearAllEnemys();
    SceneOf(this).time().SetTimeScale(1.0f);
    if (tools->selectSkills) tools->selectSkills->SetSkills();
    if (tools->player) tools->player->OnTankReady();
    if (tools->camFlower) tools->camFlower->SelectSkillCamPos();
    Show(tools->mainBtns_root, false);
    Show(tools->inGameUI_root, false);
    Show(tools->gmovUI_root, false);
}

// --- track, spawning and clean-up -----------------------------------------------------------------

void GameController::SetStartIntervals() {
    SetIntervals(2.2f, 5.0f, 12.0f, 20.0f);
}

// Takes effect without restarting the loops, as each one looks up its interval at the start of a
// round; a wait already begun runs out at its old length.
void GameController::SetIntervals(float barrier, float atGun, float bunker, float fighter) {
    enemyRefershTimes[en_barrier] = barrier;
    enemyRefershTimes[en_ATgun] = atGun;
    enemyRefershTimes[en_Bunker] = bunker;
    enemyRefershTimes[en_ZeroFighter] = fighter;
}

// An unknown template gives 0, which SpawnWait then lifts to a wait of at least 0.05 seconds.
float GameController::refreshTime(const std::string& enemyTemplate) const {
    auto it = enemyRefershTimes.find(enemyTemplate);
    return it == enemyRefershTimes.end() ? 0.0f : it->second;
}

void GameController::StartSpawnTasks() {
    for (const std::string* t : {&en_barrier, &en_ATgun, &en_Bunker, &en_ZeroFighter})
        StartTask(SpownEnemy(*t));
}

// An interval of 2.2 with a draw of -0.5 waits 1.7 seconds; 0 with the same draw is raised to
// 0.05, so a loop cannot spin without waiting.
float GameController::SpawnWait(float baseInterval, float draw) {
    return std::clamp(baseInterval + draw, 0.05f, 100.0f);
}

// Endless by design, ended from outside by StopAllTasks. The name is taken by value so that the
// coroutine holds its own copy across waits. Waiting comes first, so no enemy appears at the
// instant of the start.
engine::Task GameController::SpownEnemy(std::string em_go) {
    while (true) {
        float wait = SpawnWait(refreshTime(em_go), engine::Random::global().Range(-0.5f, 0.5f));
        co_await engine::WaitSeconds{wait};
        // Skips this round but keeps the loop alive, so spawning picks up by itself once the tank
        // is active again.
        if (!PlayerTankUnit::isPlayerAct || !spownPos || em_go.empty()) continue;
        Vector3 at =
            spownPos->position() + Vector3::right() * engine::Random::global().Range(-pos_limt, pos_limt);
        if (engine::SpawnPool* pool = engine::Pools::Get("pool"))
            pool->Spawn(em_go, at, engine::Quaternion::identity());
    }
}

void GameController::ClearAllEnemys() {
    if (engine::SpawnPool* pool = engine::Pools::Get("pool")) pool->DespawnAll();
}

void GameController::RemoveUpgradeStation() {
    // The station is a plain instance, not pooled: clearing the pool leaves it standing.
    if (engine::GameObject* station = upgradeStation_.get()) SceneOf(this).Destroy(station);
    upgradeStation_.Reset();
}

// The tank is followed first, so that the clean-up and floor checks work from this frame's
// position of the controller.
void GameController::Update() {
    FollowTank();
    CleanUp();
    LeapFrog();
}

void GameController::FollowTank() {
    GameTools* tools = GameTools::Init();
    if (!tools->player) return;
    transform()->SetPosition(Vector3{0, kFollowHeight, tools->player->transform()->position().z} + _offset);
}

void GameController::CleanUp() {
    if (!desPos) return;
    // PlayerInBox queries into the same hits_ storage, so the results have to be used before the
    // next query.
    engine::Physics::OverlapBox(desPos->position(), kBoxHalfExtents, engine::Quaternion::identity(),
                                engine::LayerMask::GetMask({Const::enemyTag}), hits_);
    engine::SpawnPool* pool = engine::Pools::Get("pool");
    for (engine::Collider* c : hits_)
        if (pool) pool->Despawn(c->gameObject());
}

bool GameController::PlayerInBox(engine::Transform* detector) {
    if (!detector) return false;
    return engine::Physics::OverlapBox(detector->position(), kBoxHalfExtents, engine::Quaternion::identity(),
                                       engine::LayerMask::GetMask({Const::playerTag}), hits_) > 0;
}

// Moves the piece the tank is not on to the far end of the other, once per crossing. With a length
// of 100 and floor_1 at 0, entering its detector puts floor_2 at 100; entering that one's detector
// later puts floor_1 at 200. can_detec is set again only when the tank is in neither box.
void GameController::LeapFrog() {
    if (!floor_1 || !floor_2) return;
    if (PlayerInBox(floor_ctrl[floor_1])) {
        if (!can_detec) return;
        can_detec = false;
        floor_2->SetPosition(floor_1->position() + Vector3::forward() * z_offset);
        return;
    }
    if (!PlayerInBox(floor_ctrl[floor_2])) {
        can_detec = true;
        return;
    }
    if (!can_detec) return;
    can_detec = false;
    floor_1->SetPosition(floor_2->position() + Vector3::forward() * z_offset);
}

// --- score ----------------------------------------------------------------------------------------

void GameController::AddScroe(int s) {
    // The score has to be stored first, because LevelStep is handed the new total.
    SetScore(score + s);
    LevelStep(score);
}

void GameController::SetScore(int v) {
    score = v;
    ScroeTextFX(std::to_string(v));
}

void GameController::ScroeTextFX(const std::string& text) {
    GameTools* tools = GameTools::Init();
    engine::Text* label = tools->txt_nowscore;
    if (!label) return;
    label->SetText(text);
    label->transform()->SetLocalScale(Vector3{2, 2, 2});
    // Points may come less than 0.2 seconds apart; the earlier shrink is stopped so that two
    // tweens do not write the same scale.
    tween_txtFX.Kill(false);
    tween_txtFX = engine::Tweens::Scale(label->transform(), 1.0f, 0.2f);
}

// Rows run from the highest threshold down and the first one reached decides. A score of 3001
// passes over levels 6, 5 and 4 and gives level 3, even straight from level 1, with a single
// station. Below 1001 no row fits and nothing changes.
void GameController::LevelStep(int newScore) {
    struct Row {
        int level, minScore;
        bool station;
        float barrier, atGun, bunker, fighter;
    };
    static constexpr Row kRows[] = {
        {6, 12001, false, 0.8f, 2, 3, 5}, {5, 10001, false, 0.8f, 2, 3, 7}, {4, 7001, true, 1, 3, 5.4f, 10},
        {3, 3001, true, 1, 3.6f, 7, 10},  {2, 1001, true, 1.6f, 4, 10, 14},
    };
    GameController* gc = init;
    // A shell still in flight may score after the game is over: it must not place a station that
    // would stop the next game's tank.
    if (!gc || !isGaming) return;
    for (const Row& r : kRows) {
        if (newScore < r.minScore) continue;
        // Most points land within the current level; leaving here keeps a station from being
        // placed again for each of them.
        if (gameLevel == r.level) return;
        gameLevel = r.level;
        if (r.station) {
            // Enemies stop coming until OnGameStart runs after the skill choice. Levels 5 and 6
            // have no station, so their loops run on and take up the new intervals.
            gc->StopAllTasks();
            if (!gc->item_upgradeStation.empty() && gc->spownPos)
                gc->upgradeStation_ =
                    engine::Resources::Instantiate(gc->item_upgradeStation, SceneOf(gc), nullptr,
                                                   gc->spownPos->position(), engine::Quaternion::identity());
        }
        gc->SetIntervals(r.barrier, r.atGun, r.bunker, r.fighter);
        return;
    }
}

}  // namespace ironlane
