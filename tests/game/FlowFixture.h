#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/pool/Pools.h"
#include "engine/scene/GameObject.h"
#include "game/GameController.h"
#include "support/GameHarness.h"
#include "tank/PlayerTankUnit.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

// The real scene, driven through its buttons.
class FlowTest : public ::testing::Test {
protected:
    GameHarness game;

    void SetUp() override {
        // A player who has finished the tutorial: its overlay would catch every press outside its hole.
        Tutorial_state::tutorLv = 5;
        game.Step(2);
    }

    bool Shown(const std::string& path) {
        engine::GameObject* go = game.Find(path);
        return go && go->activeInHierarchy();
    }
    void Click(const std::string& path) { ASSERT_TRUE(game.ClickAndStep(path)) << path; }
    // Title → skill choice → a skill taken: a game runs.
    void StartGame() {
        Click("Canvas/UI/MainBtns/btn_startGame");
        Click("Canvas/UI/SelectSkills/SkillsHolder/card_1");
    }
    int Spawned(const std::string& templateName) {
        int n = 0;
        engine::GameObject* holder = game.Find("pool");
        if (!holder) return 0;
        for (engine::Transform* t : holder->transform()->children())
            if (t->gameObject()->activeSelf() && t->name() == templateName) ++n;
        return n;
    }
    float TimeScale() { return game.scene().time().timeScale(); }
};

}  // namespace ironlane
