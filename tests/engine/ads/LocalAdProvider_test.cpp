/*
 * Checks the local ad provider by driving it frame by frame and comparing the events it raises
 * with an expected list. A Recorder subscribes before Initialize, Frames advances the provider by
 * ticks, and the recorded strings then show both which events came and in what order. The cases
 * cover each fill, a rejected key and a fill changed while running; the last test covers how the
 * application key is read and validated.
 */
#include "engine/ads/LocalAdProvider.h"

#include <gtest/gtest.h>

#include "engine/ads/AdSettings.h"

using namespace engine;

namespace {

// Records the events in the order the service raises them.
struct Recorder {
    std::vector<std::string> events;
    // The handlers capture this recorder's address, so it must not be copied or moved, and must
    // outlive any event the provider raises.
    explicit Recorder(LocalAdProvider& p) {
        p.onInitialized.Add(this, [this] { events.push_back("initialized"); });
        p.onInitFailed.Add(this, [this](const std::string&) { events.push_back("initFailed"); });
        p.onVideoShown.Add(this, [this](const std::string&) { events.push_back("shown"); });
        p.onVideoShowFailed.Add(this, [this](const std::string&) { events.push_back("showFailed"); });
        p.onAvailabilityChanged.Add(this,
                                    [this](bool a) { events.push_back(a ? "available" : "unavailable"); });
        p.onVideoEnded.Add(this, [this](const std::string&) { events.push_back("ended"); });
    }
};

void Frames(LocalAdProvider& p, int n) {
    for (int i = 0; i < n; ++i) p.Tick(1.0 / 60);
}

}  // namespace

TEST(LocalAdProvider, EventOrderForEachFill) {
    struct Case {
        AdFill fill;
        std::vector<std::string> expected;
    };
    // With Ready, showing uses up the loaded video, hence "unavailable" before "shown". The last
    // "available" is the next load: 30 video frames and 10 load frames fit in the 51 ticks after
    // the show.
    const Case cases[] = {
        {AdFill::Ready, {"initialized", "available", "unavailable", "shown", "ended", "available"}},
        {AdFill::Never, {"initialized", "showFailed"}},
        {AdFill::Fail, {"initialized", "available", "showFailed"}},
    };
    for (const Case& c : cases) {
        LocalAdProvider p;
        p.SetFill(c.fill);
        p.SetLoadFrames(10);
        p.SetVideoFrames(30);
        Recorder rec(p);
        p.Initialize(AdSettings::kPlaceholderKey);
        Frames(p, 12);
        // Fail also reports a video as available; it differs from Ready only when the video is
        // shown.
        EXPECT_EQ(p.IsRewardedVideoAvailable(), c.fill != AdFill::Never) << AdFillName(c.fill);
        p.ShowRewardedVideo();
        Frames(p, 1);
        EXPECT_EQ(p.isPlaying(), c.fill == AdFill::Ready) << AdFillName(c.fill);
        Frames(p, 50);
        EXPECT_EQ(rec.events, c.expected) << AdFillName(c.fill);
    }
}

TEST(LocalAdProvider, BadKeyFailsInitialisationAndNothingLoads) {
    LocalAdProvider p;
    Recorder rec(p);
    p.Initialize("short");
    Frames(p, 200);
    EXPECT_EQ(rec.events, std::vector<std::string>{"initFailed"});
    EXPECT_FALSE(p.IsRewardedVideoAvailable());
}

TEST(LocalAdProvider, FillChangedAtRunTime) {
    LocalAdProvider p;
    p.SetLoadFrames(5);
    Recorder rec(p);
    p.Initialize(AdSettings::kPlaceholderKey);
    Frames(p, 10);
    p.SetFill(AdFill::Never);
    // One tick is enough for the new fill to withdraw the loaded video.
    Frames(p, 1);
    EXPECT_FALSE(p.IsRewardedVideoAvailable());
    p.SetFill(AdFill::Ready);
    Frames(p, 10);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"initialized", "available", "unavailable", "available"}));
}

TEST(AdSettings, KeyComesFromTheEnvironmentAndThePlaceholderIsWellFormed) {
    EXPECT_TRUE(AdSettings::IsWellFormedKey(AdSettings::kPlaceholderKey));
    EXPECT_FALSE(AdSettings::IsWellFormedKey("with space 0000000000000000000000"));
    setenv("IRONLANE_AD_APP_KEY", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", 1);
    EXPECT_EQ(AdSettings::AppKey(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    // The environment belongs to the whole process, so a key left set would reach later tests.
    unsetenv("IRONLANE_AD_APP_KEY");
}
