// The camera rig: its glides between viewpoints, field of view, circling, following and effects.
#include "camera/CamFlower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/GameObject.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "support/GameHarness.h"

namespace ironlane {

class CamFlowerTest : public ::testing::Test {
protected:
    GameHarness game;
    CamFlower* rig = nullptr;
    engine::Transform* holder = nullptr;
    engine::Transform* camera = nullptr;

    void SetUp() override {
        game.Step(2);
        rig = GameTools::Init()->camFlower;
        holder = game.scene().Find("Cam")->transform();  // re-parented by the moves
        camera = game.scene().Find("Main Camera")->transform();
    }
};

TEST_F(CamFlowerTest, PrepareGoesToFiftyDegreesUnlessAlreadyThere) {
    game.StepSeconds(2.5);
    EXPECT_FLOAT_EQ(rig->fieldOfView(), 50.0f);
    rig->StartGameCamPos();
    game.StepSeconds(2.1);
    EXPECT_FLOAT_EQ(rig->fieldOfView(), 72.0f);
    rig->PrepareCamPos();
    game.StepSeconds(1.0);
    EXPECT_GT(rig->fieldOfView(), 50.0f);
    EXPECT_LT(rig->fieldOfView(), 72.0f);
    game.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(rig->fieldOfView(), 50.0f);
    // The holder sits on the preparation viewpoint once the 1-s glide is over.
    EXPECT_EQ(holder->parent()->name(), "StartCamPos");
    EXPECT_EQ(holder->localPosition(), engine::Vector3::zero());
}

TEST_F(CamFlowerTest, AnAimCutShortTurnsBackFromWhereItStood) {
    rig->StartGameCamPos();
    game.StepSeconds(2.1);
    rig->ToAimCamPos();
    game.StepSeconds(0.05);
    float midway = rig->fieldOfView();
    EXPECT_GT(midway, 50.0f);
    EXPECT_LT(midway, 72.0f);
    rig->ToNormalCamPos();
    game.StepSeconds(0.5);
    EXPECT_GT(rig->fieldOfView(), midway);
    game.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(rig->fieldOfView(), 72.0f);
    engine::Transform* normal = game.Find("CamRoot/NomalCamPos")->transform();
    EXPECT_EQ(holder->position(), normal->position());
}

TEST_F(CamFlowerTest, ViewpointsCircleTheTankAFixedAnglePerFrame) {
    engine::Transform* tank = game.Find("Player")->transform();
    engine::Transform* start = game.Find("CamRoot/PlayerPos/StartCamPos")->transform();
    auto angle = [&] {
        engine::Vector3 d = start->position() - tank->position();
        return std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    };
    float before = angle();
    game.Step(60);
    EXPECT_NEAR(std::abs(engine::Mathf::DeltaAngle(before, angle())), 12.0f, 0.05f);
    // Always looking at the tank.
    engine::Vector3 toTank = (tank->position() - start->position()).normalized();
    EXPECT_GT(engine::Vector3::Dot(start->forward(), toTank), 0.9999f);
}

TEST_F(CamFlowerTest, WhileDrivingTheRigFollowsAlongTheTrackButNotSideways) {
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
    engine::Transform* tank = game.Find("Player")->transform();
    engine::Transform* rigT = game.Find("CamRoot")->transform();
    engine::Transform* aim = game.Find("CamRoot/AimCamPos")->transform();
    float rigX = rigT->position().x;
    tank->SetPosition(tank->position() + engine::Vector3{3, 0, 0});
    game.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(rigT->position().x, rigX);
    EXPECT_NEAR(rigT->position().z, tank->position().z, 0.5f);
    EXPECT_NEAR(aim->position().x, tank->position().x, 1e-4f);
}

TEST_F(CamFlowerTest, ShakesRestartAndEndAtTheHolder) {
    rig->CamShake();
    game.StepSeconds(0.1);
    rig->CamShake();
    game.StepSeconds(0.2);
    EXPECT_NE(camera->localPosition(), engine::Vector3::zero());
    game.StepSeconds(0.15);
    EXPECT_EQ(camera->localPosition(), engine::Vector3::zero());
}

// The shake moves the camera inside its holder: while the rig drives on, the camera goes with it
// and never strays further than the shake's strength.
TEST_F(CamFlowerTest, AShakeWhileDrivingRidesWithTheRigAndEndsAtTheHolder) {
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
    GameController::init->StopAllTasks();  // nothing on the track to stop the tank
    game.StepSeconds(1.2);                 // the camera has reached the driving view
    ASSERT_TRUE(GameController::isGaming);
    const float rigZ = rig->transform()->position().z;
    rig->CamShake();
    float furthest = 0.0f;
    for (int i = 0; i < 17; ++i) {
        game.Step();
        furthest = std::max(furthest, camera->localPosition().magnitude());
    }
    EXPECT_GT(rig->transform()->position().z - rigZ, 2.5f) << "the rig drove on meanwhile";
    EXPECT_GT(furthest, 0.0f);
    EXPECT_LE(furthest, 1.0f + 1e-4f);
    game.StepSeconds(0.1);
    EXPECT_EQ(camera->localPosition(), engine::Vector3::zero());
}

TEST_F(CamFlowerTest, AHitDarkensTheEdgesAndASecondOneRestartsTheFade) {
    auto* volume = engine::PostProcessVolume::main();
    ASSERT_NE(volume, nullptr);
    rig->PlayerHited();
    EXPECT_FLOAT_EQ(volume->vignetteIntensity(), 0.5f);
    game.StepSeconds(1.0);
    EXPECT_LT(volume->vignetteIntensity(), 0.5f);
    rig->PlayerHited();
    EXPECT_FLOAT_EQ(volume->vignetteIntensity(), 0.5f);
    game.StepSeconds(1.5);
    EXPECT_GT(volume->vignetteIntensity(), 0.0f);
    game.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(volume->vignetteIntensity(), 0.0f);
}

TEST_F(CamFlowerTest, TheRigDrivesTheMainCamerasFieldOfView) {
    rig->StartGameCamPos();
    game.StepSeconds(2.1);
    EXPECT_FLOAT_EQ(engine::Camera::main()->fieldOfView(), 72.0f);
}

TEST_F(CamFlowerTest, RecoilKicksBackAndReturns) {
    rig->CannonRecoil();
    EXPECT_FLOAT_EQ(camera->localPosition().z, -4.0f);
    game.StepSeconds(0.65);
    EXPECT_NEAR(camera->localPosition().z, 0.0f, 1e-4f);
    game.StepSeconds(1.5);
    EXPECT_LT(engine::Quaternion::Angle(camera->localRotation(), engine::Quaternion::identity()), 0.01f);
}

}  // namespace ironlane

namespace ironlane {

// The normal driving view keeps the whole tank on the screen with the tank steered to either edge
// of its lane (x = ±5), at the phone's size and at the window's half size.
TEST(CamFlowerFraming, TheWholeTankStaysOnScreenAtBothLaneEdges) {
    for (auto [w, h] : {std::pair{1080, 2340}, std::pair{540, 1170}}) {
        GameHarness::Config config;
        config.screenWidth = w;
        config.screenHeight = h;
        GameHarness game(config);
        game.Step(2);
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
        ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
        game.StepSeconds(2.5);  // the game-start glide to the normal view is over
        auto* cam = game.scene().Find("Main Camera")->GetComponent<engine::Camera>();
        engine::GameObject* tank = game.scene().Find("Player");
        ASSERT_TRUE(cam && tank);
        EXPECT_FLOAT_EQ(cam->fieldOfView(), 72.0f);
        // The corners of every part of the tank's model (each primitive fits its unit box).
        std::vector<engine::Vector3> corners;
        std::vector<engine::Transform*> open{tank->transform()};
        while (!open.empty()) {
            engine::Transform* t = open.back();
            open.pop_back();
            if (t->gameObject()->name() == "PlayerHUD" || !t->gameObject()->activeSelf()) continue;
            if (auto* mesh = t->gameObject()->GetComponent<engine::MeshRenderer>()) {
                // A cylinder stands two units tall.
                const float hy = mesh->primitive() == engine::PrimitiveKind::Cylinder ? 1.0f : 0.5f;
                for (float x : {-0.5f, 0.5f})
                    for (float y : {-hy, hy})
                        for (float z : {-0.5f, 0.5f}) corners.push_back(t->TransformPoint({x, y, z}));
            }
            for (engine::Transform* c : t->children()) open.push_back(c);
        }
        ASSERT_GT(corners.size(), 8u);
        const engine::Vector3 at = tank->transform()->position();
        // At each edge driving straight, and still turned towards it as far as the tank turns.
        struct Pose {
            float x, yawDegrees;
        } poses[] = {{-5, 0}, {5, 0}, {-5, -40}, {5, 40}};
        for (const Pose& pose : poses) {
            const float c = std::cos(pose.yawDegrees * 3.14159265f / 180.0f);
            const float sn = std::sin(pose.yawDegrees * 3.14159265f / 180.0f);
            float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
            for (engine::Vector3 p : corners) {
                const engine::Vector3 d = p - at;
                const engine::Vector3 s =
                    cam->WorldToScreenPoint({pose.x + d.x * c + d.z * sn, p.y, at.z - d.x * sn + d.z * c});
                ASSERT_GT(s.z, 0.0f);
                left = std::min(left, s.x), right = std::max(right, s.x);
                bottom = std::min(bottom, s.y), top = std::max(top, s.y);
            }
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " at x " + std::to_string(pose.x) +
                         ", turned " + std::to_string(pose.yawDegrees));
            EXPECT_GE(left, 0.0f);
            EXPECT_LE(right, float(w));
            EXPECT_GE(bottom, 0.0f);
            EXPECT_LE(top, float(h));
            // Still a tank, not a speck: at least a sixth of the screen's width.
            EXPECT_GT(right - left, float(w) / 6.0f);
        }
    }
}

}  // namespace ironlane
