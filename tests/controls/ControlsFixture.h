#pragma once
#include <gtest/gtest.h>

#include <string>

#include "controls/JoyStickUtil.h"
#include "controls/TouchUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/EventSystem.h"
#include "support/GameHarness.h"
#include "ui/Tutorial_state.h"

namespace ironlane {

// The real scene with a game running, played through pointer events only. The fixture's own
// handlers count what the controls raise.
class ControlsTest : public ::testing::Test {
protected:
    static constexpr const char* kStick = "Canvas/Game/PlayerCtrl/JoyStickUtil";
    static constexpr const char* kPad = "Canvas/Game/PlayerCtrl/TouchUtil";
    // A point inside the aim stick's area and the steering pad's middle (1080 × 2340 screen).
    static constexpr float kStickX = 540.0f, kStickY = 1300.0f;
    static constexpr float kPadX = 540.0f, kPadY = 330.0f;

    GameHarness game;
    JoyStickUtil* stick = nullptr;
    TouchUtil* pad = nullptr;
    int taps = 0, ups = 0, drags = 0;
    engine::Vector3 lastUp{-1, -1, -1};

    void SetUp() override {
        // A player who has finished the tutorial: its overlay would catch every press outside its hole.
        Tutorial_state::tutorLv = 5;
        game.Step(2);
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
        game.StepSeconds(1.5);  // the camera has settled on the driving view
        stick = dynamic_cast<JoyStickUtil*>(game.FindComponent(kStick, "JoyStickUtil"));
        pad = dynamic_cast<TouchUtil*>(game.FindComponent(kPad, "TouchUtil"));
        ASSERT_TRUE(stick && pad);
        ASSERT_TRUE(stick->isActiveAndEnabled() && pad->isActiveAndEnabled());
        JoyStickUtil::OnStickTap.Add(this, [this] { ++taps; });
        stick->OnStickUpEvent.Add(this, [this](engine::Vector3 d) {
            ++ups;
            lastUp = d;
        });
        stick->OnStickDragEvent.Add(this, [this](engine::Vector3) { ++drags; });
    }

    float TimeScale() { return game.scene().time().timeScale(); }
    // The camera holder's place in the rig, and how far it is from one of the rig's viewpoints.
    engine::Vector3 CameraPos() { return game.Find("CamRoot/Cam")->transform()->localPosition(); }
    float CameraDistanceTo(const std::string& viewpoint) {
        return engine::Vector3::Distance(CameraPos(),
                                         game.Find("CamRoot/" + viewpoint)->transform()->localPosition());
    }
    engine::GameObject* Pressed() { return game.scene().Service<engine::EventSystem>().pressedObject(); }
    engine::GameObject* Marker(const char* name) { return game.Find(std::string(kStick) + "/" + name); }
};

}  // namespace ironlane
