// An enemy destroyed in front of the tank goes up in fire and smoke that the window shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/GameOptions.h"
#include "engine/platform/WindowHost.h"
#include "engine/pool/Pools.h"
#include "engine/render/Camera.h"
#include "game/GameTools.h"
#include "support/GameHarness.h"
#include "tank/PlayerTankUnit.h"
#include "tests/engine/platform/RenderTestWindow.h"
#include "ui/Tutorial_state.h"
#include "units/EnemyUnit.h"

namespace {

using engine::PixelImage;

constexpr int kWidth = 540;
constexpr int kHeight = 1170;

// Pixels of the fire: bright and warm, from the white-hot core to its yellow and orange rim; only
// in a box round `at` (screen pixels, y up), so the sunny sand beside the lane does not count.
int FirePixels(const PixelImage& img, engine::Vector3 at) {
    constexpr int kReach = 120;
    const int cx = int(at.x), cy = img.height - int(at.y);
    int n = 0;
    for (int y = std::max(0, cy - kReach); y < std::min(img.height, cy + kReach); ++y)
        for (int x = std::max(0, cx - kReach); x < std::min(img.width, cx + kReach); ++x) {
            const uint8_t* p = &img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4];
            if (p[0] > 225 && p[1] > 120 && p[2] + 20 < p[0] && p[1] >= p[2]) ++n;
        }
    return n;
}

class ExplosionWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameOptions options;
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        if (host_.Open(options.hostSettings(), engine::WindowHost::Mode::Capture) != 0)
            GTEST_SKIP() << "no video driver";
        engine::test::KeepGlDriverLoaded();
        ironlane::GameHarness::Config config;
        config.screenWidth = host_.window().drawableWidth();
        config.screenHeight = host_.window().drawableHeight();
        config.seed = 5;
        game_ = std::make_unique<ironlane::GameHarness>(config);
        // A player who has finished the tutorial: its dimming overlay would cover the view.
        ironlane::Tutorial_state::tutorLv = 5;
    }
    void TearDown() override {
        game_.reset();
        host_.Close();
    }

    engine::WindowHost host_;
    std::unique_ptr<ironlane::GameHarness> game_;
};

TEST_F(ExplosionWindowTest, EveryEnemyKindGoesUpInFireInFrontOfTheTank) {
    game_->Step(10);
    ASSERT_TRUE(game_->ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    game_->Step(30);
    ASSERT_TRUE(game_->ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
    // The camera's glide to the driving view is over (its field of view takes 2 s), so the frames
    // before and after a blast differ only by the blast.
    game_->StepSeconds(2.5);
    const char* kinds[] = {"Prefab/en_Anti-tank_barrier", "Prefab/en_ATGUN", "Prefab/en_Bunker",
                           "Prefab/en_ZeroFighter"};
    for (const char* kind : kinds) {
        const engine::Vector3 tank = ironlane::GameTools::Init()->player->transform()->position();
        engine::GameObject* go = engine::Pools::Get("pool")->Spawn(kind, tank + engine::Vector3{0, 0, 22},
                                                                   engine::Quaternion::identity());
        ASSERT_NE(go, nullptr) << kind;
        auto* enemy = go->GetComponent<ironlane::EnemyUnit>();
        const std::string name = go->name();  // pools may free the object once it is destroyed
        // A plane is put 50 up when it spawns: bring it down in front of the camera.
        go->transform()->SetPosition(tank + engine::Vector3{0, 3, 22});
        game_->Step(1);
        auto* cam = game_->scene().Find("Main Camera")->GetComponent<engine::Camera>();
        const engine::Vector3 at = cam->WorldToScreenPoint(go->transform()->position());
        const int before = FirePixels(host_.Capture(game_->run()), at);
        enemy->OnHitOthers(enemy->max_hp, 0.0f, nullptr);
        game_->StepSeconds(0.12);
        PixelImage img = host_.Capture(game_->run());
        if (const char* dir = std::getenv("IRONLANE_SHOTS_DIR"))
            PixelImage::SavePng(std::string(dir) + "/" + name + ".png", img);
        EXPECT_GT(FirePixels(img, at), before + 400) << kind << ": fire where it stood";
        game_->StepSeconds(2.5);  // the effect plays out before the next kind
    }
}

}  // namespace
