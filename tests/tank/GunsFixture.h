#pragma once
// The real scene with a game running, the tank's guns played through pointer events on the aim
// stick and the steering pad.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/JoyStickUtil.h"
#include "engine/core/Log.h"
#include "engine/pool/Pools.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/GameTools.h"
#include "game/Skill.h"
#include "support/GameHarness.h"
#include "tank/MGUnit.h"
#include "tank/PlayerTankUnit.h"
#include "ui/Item_playerSkill.h"
#include "ui/Tutorial_state.h"
#include "units/ProjectileUnit.h"

namespace ironlane {

class GunsTest : public ::testing::Test {
protected:
    static constexpr const char* kStick = "Canvas/Game/PlayerCtrl/JoyStickUtil";
    static constexpr const char* kCards = "Canvas/UI/SelectSkills/SkillsHolder/card_";
    // A point inside the aim stick's area and the steering pad's middle (1080 × 2340 screen).
    static constexpr float kStickX = 540.0f, kStickY = 1300.0f;
    static constexpr float kPadX = 540.0f, kPadY = 330.0f;

    GameHarness game;

    void SetUp() override { engine::Log::SetEcho(false); }

    // Starts a game owning `extra` besides the card taken; the card is one whose skill leaves the
    // guns and the aim alone, so the tank's gun values are the base ones plus `extra`.
    void StartGame(const std::vector<Skill>& extra = {}) {
        // A player who has finished the tutorial: its overlay would catch every press outside its hole.
        Tutorial_state::tutorLv = 5;
        game.Step(2);
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
        const Skill neutral[] = {Skill::MaxHPUp, Skill::OneMoreLife, Skill::RepareTimeLow, Skill::MgCDLow};
        std::string card;
        for (int i = 1; i <= 3 && card.empty(); ++i) {
            auto* item = dynamic_cast<Item_playerSkill*>(
                game.FindComponent(kCards + std::to_string(i), "Item_playerSkill"));
            if (item && item->skill &&
                std::find(std::begin(neutral), std::end(neutral), item->skill->skill) != std::end(neutral))
                card = kCards + std::to_string(i);
        }
        ASSERT_FALSE(card.empty()) << "no card without a gun skill was dealt";
        PlayerTankUnit::tankSkills.insert(PlayerTankUnit::tankSkills.end(), extra.begin(), extra.end());
        ASSERT_TRUE(game.ClickAndStep(card));
        game.StepSeconds(1.5);  // the camera has settled on the driving view
        ASSERT_TRUE(Stick() && Tank() && PlayerTankUnit::isPlayerAct);
    }

    PlayerTankUnit* Tank() { return GameTools::Init()->player; }
    JoyStickUtil* Stick() { return GameTools::Init()->joyStickUtil; }
    MGUnit* RightGun() { return Tank()->player_MGUnit_R; }
    MGUnit* LeftGun() { return Tank()->player_MGUnit_L; }
    float TimeScale() { return game.scene().time().timeScale(); }
    double GameTime() { return game.scene().time().time(); }

    // Press on the stick, move it by a pixel (the aim starts), and step `frames` frames of aim.
    void StartAim(float x = kStickX, float y = kStickY, int frames = 1) {
        game.PointerDown(x, y);
        game.Step();
        game.PointerMove(x + 1.0f, y);
        game.Step(frames);
    }
    void MoveTo(float x, float y, int frames = 1) {
        game.PointerMove(x, y);
        game.Step(frames);
    }
    void Release(float x, float y) {
        game.PointerUp(x, y);
        game.Step();
    }
    // A press lifted where it went down.
    void Tap(float x, float y) {
        game.PointerDown(x, y);
        game.Step();
        game.PointerUp(x, y);
        game.Step();
    }

    // Active shots of a template name (e.g. "CannonBall", "Bullet_player") in the pool.
    std::vector<ProjectileUnit*> Shots(const std::string& name) {
        std::vector<ProjectileUnit*> out;
        for (engine::GameObject* go : game.scene().allObjects())
            if (go->name() == name && go->activeInHierarchy() && !go->isQueuedForDestroy())
                if (auto* p = go->GetComponent<ProjectileUnit>()) out.push_back(p);
        return out;
    }
    // The lines shown by a kill-hint list (the copies of its template).
    std::vector<engine::GameObject*> HintLines(const std::string& list) {
        std::vector<engine::GameObject*> out;
        engine::GameObject* holder = game.Find("Canvas/Game/PlayerCtrl/" + list + "/KillsHolder");
        if (!holder) return out;
        for (int i = 0; i < holder->transform()->childCount(); ++i) {
            engine::GameObject* go = holder->transform()->GetChild(i)->gameObject();
            if (go->activeSelf() && !go->isQueuedForDestroy()) out.push_back(go);
        }
        return out;
    }
};

}  // namespace ironlane
