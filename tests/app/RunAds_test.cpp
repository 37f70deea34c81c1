// The run's own rewarded-video provider: scripts set its fill, and its video card is drawn over
// the picture while it plays.
#include <gtest/gtest.h>

#include <string>

#include "AppTestSupport.h"
#include "engine/ads/RewardedVideoService.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSync.h"
#include "engine/ui/CanvasDrawListBuilder.h"
#include "support/GameHarness.h"

using namespace engine;
using ironlane::GameHarness;

namespace {

const char* kKey = "0123456789abcdef0123456789ABCDEF";

class RunAdsTest : public ::testing::Test {
protected:
    RunAdsTest() {
        // The scene has to be on disk before the harness is built on this folder.
        apptest::WriteFile(dir / "scenes/main.json", apptest::kButtonScene);
        GameHarness::Config c;
        c.assetsDir = dir.path().string();
        game = std::make_unique<GameHarness>(c);
    }

    // The texts of the overlay's draw list after a sync with the canvas on.
    std::vector<std::string> CanvasTexts() {
        RenderSync& sync = game->scene().Service<RenderSync>();
        sync.SetCanvasSource(&CanvasDrawListBuilder::instance());
        sync.Sync();
        // The texts are copied out, so a result stays valid after a later sync.
        std::vector<std::string> out;
        for (const CanvasText& t : sync.world().canvas().texts()) out.push_back(t.text);
        return out;
    }

    // Members are destroyed in reverse order, so the game goes before the folder that holds its
    // assets.
    apptest::ScratchDir dir;
    std::unique_ptr<GameHarness> game;
};

TEST_F(RunAdsTest, ThePlayingVideosCardLiesOverThePicture) {
    RewardedVideoService& ads = RewardedVideoService::global();
    ads.Initialize(kKey);
    // A little over 2 s at 60 frames a second, after which a video is expected to be available.
    game->Step(130);
    ASSERT_TRUE(ads.IsRewardedVideoAvailable());
    // The scene has no texts of its own, so whatever appears next comes from the video's card.
    EXPECT_EQ(CanvasTexts(), std::vector<std::string>{});
    ads.ShowRewardedVideo();
    game->Step(1);
    EXPECT_EQ(CanvasTexts(), std::vector<std::string>{"AD  3"});
    // About 3.3 s, by which time the card must be gone again.
    game->Step(200);
    EXPECT_EQ(CanvasTexts(), std::vector<std::string>{});
}

TEST_F(RunAdsTest, ScriptedAdsStatesSetTheRunsProvider) {
    // The error below is expected, so it is kept out of the test's output; the log still counts
    // it.
    Log::SetEcho(false);
    game->run().input().Ads("never");
    game->run().input().Ads("sometimes");
    EXPECT_EQ(Log::Count(LogLevel::Error, "ads: unknown state \"sometimes\""), 1u);
    Log::SetEcho(true);
    RewardedVideoService::global().Initialize(kKey);
    game->Step(130);
    // The same 130 frames bring a video in the test above, so it is missing because of "never",
    // which the unknown state did not replace.
    EXPECT_FALSE(RewardedVideoService::global().IsRewardedVideoAvailable());
    // The new state takes effect without another Initialize.
    game->run().input().Ads("ready");
    game->Step(130);
    EXPECT_TRUE(RewardedVideoService::global().IsRewardedVideoAvailable());
}

}  // namespace
