/*
 * Simulates rewarded videos with two frame counters, one for loading and one for playing, both run
 * down by Tick. State changes at once, but its events wait in pending_ until the next Tick raises
 * them, so a caller never gets an event from inside its own call. Initialize must succeed before a
 * video can load or show.
 */
#include "engine/ads/LocalAdProvider.h"

#include "engine/ads/AdSettings.h"

namespace engine {

void LocalAdProvider::Initialize(const std::string& appKey) {
    if (initialized_) return;  // once per run
    if (!AdSettings::IsWellFormedKey(appKey)) {
        // The message names the problem, never the key.
        Raise([this] { onInitFailed.Invoke("the application key is not 32 letters and digits"); });
        return;
    }
    initialized_ = true;
    Raise([this] { onInitialized.Invoke(); });
    StartLoading();
}

void LocalAdProvider::StartLoading() {
    if (fill_ == AdFill::Never) {
        loading_ = false;
        return;
    }
    loading_ = true;
    // Tick tests this counter before lowering it: a value of 2 is seen as 2, 1, 0, and the video
    // is ready on the third tick.
    loadFramesLeft_ = loadFrames_;
}

void LocalAdProvider::SetAvailable(bool available) {
    if (available_ == available) return;
    available_ = available;
    Raise([this, available] { onAvailabilityChanged.Invoke(available); });
}

void LocalAdProvider::SetFill(AdFill fill) {
    if (fill_ == fill) return;
    fill_ = fill;
    // A running video is not cut short; StartLoading reads the new fill when it ends.
    if (!initialized_ || playing_) return;
    if (fill == AdFill::Never) {
        loading_ = false;
        SetAvailable(false);
    } else if (!available_ && !loading_) {
        StartLoading();
    }
}

void LocalAdProvider::ShowRewardedVideo() {
    if (!initialized_ || !available_ || playing_) {
        Raise([this] { onVideoShowFailed.Invoke("no rewarded video is ready"); });
        return;
    }
    // available_ stays true here, so a later attempt fails in the same way without loading again.
    if (fill_ == AdFill::Fail) {
        Raise([this] { onVideoShowFailed.Invoke("the rewarded video failed to show"); });
        return;
    }
    playing_ = true;
    playFramesLeft_ = videoFrames_;
    SetAvailable(false);
    Raise([this] { onVideoShown.Invoke("rewarded video shown"); });
}

void LocalAdProvider::Tick(double) {
    // Lowered before the test, so videoFrames_ = 180 ends the video on the 180th tick.
    if (playing_ && --playFramesLeft_ <= 0) {
        playing_ = false;
        Raise([this] { onVideoEnded.Invoke("rewardedVideo"); });
        StartLoading();
    } else if (loading_ && loadFramesLeft_-- <= 0) {
        loading_ = false;
        if (fill_ != AdFill::Never) SetAvailable(true);
    }
    // Handlers may call back into the service (show, fill): raise a snapshot.
    std::vector<std::function<void()>> now;
    // What a handler queues during the loop lands in the emptied pending_ and is raised by the
    // next Tick.
    now.swap(pending_);
    for (auto& fn : now) fn();
}

namespace {
LocalAdProvider& DefaultProvider() {
    static LocalAdProvider provider;
    return provider;
}
RewardedVideoService* g_service = nullptr;
}  // namespace

RewardedVideoService& RewardedVideoService::global() {
    return g_service ? *g_service : DefaultProvider();
}
// The pointer is not owned: the service must outlive its use here. Null brings back the local
// provider.
void RewardedVideoService::SetGlobal(RewardedVideoService* service) {
    g_service = service;
}

}  // namespace engine
