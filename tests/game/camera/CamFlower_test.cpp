// The camera rig: its glides between viewpoints, field of view, circling, following and effects.
#include "camera/CamFlower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/GameObject.h"
#include "game/GameController.h"
#include "game/GameTools.h"
#include "support/GameHarness.h"

namespace ironlane {

// Holds a running game and the two transforms the effects are split over: the holder glides
// between viewpoints, while the camera inside it takes shakes and recoil as local offsets. At rest
// the camera's local position is therefore zero, wherever the rig stands.
class CamFlowerTest : public ::testing::Test {
protected:
    GameHarness game;
    CamFlower* rig = nullptr;
    engine::Transform* holder = nullptr;
    engine::Transform* camera = nullptr;

    void SetUp() override {
        game.Step(2);
        rig = GameTools::Init()->camFlower;
        // Both are looked up by bare name and kept as pointers, because a path through the parent
        // would stop matching after a move.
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
    // After 1.0 s the angle is still between 72 and 50, and by 2.1 s it has arrived, so the field
    // of view takes longer than the holder's glide.
    game.StepSeconds(1.0);
    EXPECT_GT(rig->fieldOfView(), 50.0f);
    EXPECT_LT(rig->fieldOfView(), 72.0f);
    game.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(rig->fieldOfView(), 50.0f);
    // The holder sits on the preparation viewpoint once the 1-s glide is over.
    EXPECT_EQ(holder->parent()->name(), "StartCamPos");
    // Zero in the parent's space means that the holder coincides with the viewpoint and is carried
    // along when the viewpoint moves.
    EXPECT_EQ(holder->localPosition(), engine::Vector3::zero());
}

TEST_F(CamFlowerTest, AnAimCutShortTurnsBackFromWhereItStood) {
    rig->StartGameCamPos();
    game.StepSeconds(2.1);
    rig->ToAimCamPos();
    game.StepSeconds(0.05);
    // Strictly between 50 and 72, which shows that the aim had begun but not finished when it is
    // called off.
    float midway = rig->fieldOfView();
    EXPECT_GT(midway, 50.0f);
    EXPECT_LT(midway, 72.0f);
    rig->ToNormalCamPos();
    game.StepSeconds(0.5);
    EXPECT_GT(rig->fieldOfView(), midway);
    game.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(rig->fieldOfView(), 72.0f);
    engine::Transform* normal = game.Find("CamRoot/NomalCamPos")->transform();
    // World positions are compared, so this holds whichever parent the holder has by then.
    EXPECT_EQ(holder->position(), normal->position());
}

TEST_F(CamFlowerTest, ViewpointsCircleTheTankAFixedAnglePerFrame) {
    engine::Transform* tank = game.Find("Player")->transform();
    engine::Transform* start = game.Find("CamRoot/PlayerPos/StartCamPos")->transform();
    auto angle = [&] {
        // The heading around the vertical axis, in degrees: height is ignored and 0 lies along +z.
        engine::Vector3 d = start->position() - tank->position();
        return std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    };
    float before = angle();
    game.Step(60);
    // 60 frames for 12 degrees is 0.2 degrees a frame. DeltaAngle copes with the jump from 180 to
    // -180, and the absolute value accepts either direction.
    EXPECT_NEAR(std::abs(engine::Mathf::DeltaAngle(before, angle())), 12.0f, 0.05f);
    // Always looking at the tank.
    engine::Vector3 toTank = (tank->position() - start->position()).normalized();
    // A dot product above 0.9999 allows less than about 0.82 degrees between the view direction
    // and the tank.
    EXPECT_GT(engine::Vector3::Dot(start->forward(), toTank), 0.9999f);
}

TEST_F(CamFlowerTest, WhileDrivingTheRigFollowsAlongTheTrackButNotSideways) {
    // The drive starts only after both clicks: the start button opens the skill cards, and a card
    // begins the run.
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/MainBtns/btn_startGame"));
    ASSERT_TRUE(game.ClickAndStep("Canvas/UI/SelectSkills/SkillsHolder/card_1"));
    engine::Transform* tank = game.Find("Player")->transform();
    engine::Transform* rigT = game.Find("CamRoot")->transform();
    engine::Transform* aim = game.Find("CamRoot/AimCamPos")->transform();
    float rigX = rigT->position().x;
    // The tank is pushed 3 units sideways. The rig must keep its x exactly and trail the tank by
    // at most 0.5 along z, while the aiming viewpoint does take over the tank's x.
    tank->SetPosition(tank->position() + engine::Vector3{3, 0, 0});
    game.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(rigT->position().x, rigX);
    EXPECT_NEAR(rigT->position().z, tank->position().z, 0.5f);
    EXPECT_NEAR(aim->position().x, tank->position().x, 1e-4f);
}

TEST_F(CamFlowerTest, ShakesRestartAndEndAtTheHolder) {
    rig->CamShake();
    game.StepSeconds(0.1);
    // Restarted 0.1 s into the first shake. The camera is still off centre 0.2 s later and back at
    // zero after 0.35 s, so overlapping shakes must not leave an offset behind.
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
        // Sampled after each frame, since the offset varies and a single reading could miss the
        // peak. A shake working in world space would leave the camera behind by the rig's travel,
        // over 2.5 units, and break the limit of 1.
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
    // This is 2.5 s after the first hit but 1.5 s after the second. A fade is over within 2.1 s,
    // so an edge that is still dark proves the restart.
    game.StepSeconds(1.5);
    EXPECT_GT(volume->vignetteIntensity(), 0.0f);
    game.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(volume->vignetteIntensity(), 0.0f);
}

// The other tests read the angle from the rig; this one checks that it reaches the camera that
// renders.
TEST_F(CamFlowerTest, TheRigDrivesTheMainCamerasFieldOfView) {
    rig->StartGameCamPos();
    game.StepSeconds(2.1);
    EXPECT_FLOAT_EQ(engine::Camera::main()->fieldOfView(), 72.0f);
}

TEST_F(CamFlowerTest, RecoilKicksBackAndReturns) {
    rig->CannonRecoil();
    // The kick is there at once, without a frame stepped. The position is back after 0.65 s; the
    // rotation is checked only after 2.15 s in all.
    EXPECT_FLOAT_EQ(camera->localPosition().z, -4.0f);
    game.StepSeconds(0.65);
    EXPECT_NEAR(camera->localPosition().z, 0.0f, 1e-4f);
    game.StepSeconds(1.5);
    EXPECT_LT(engine::Quaternion::Angle(camera->localRotation(), engine::Quaternion::identity()), 0.01f);
}

}  // namespace ironlane
