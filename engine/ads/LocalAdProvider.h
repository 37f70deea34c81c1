#pragma once
#include <functional>
#include <vector>

#include "engine/ads/AdFill.h"
#include "engine/ads/RewardedVideoService.h"

namespace engine {

// A stand-in for a real advertising network: a video becomes ready a settable number of frames after
// initialising, "plays" as a full-screen countdown overlay, then raises the ended event and loads
// the next one. It counts frames, not seconds, so replays of a recorded game stay exact.
class LocalAdProvider : public RewardedVideoService {
public:
    static constexpr int kDefaultLoadFrames = 120;   // 2 s at 60 frames per second
    static constexpr int kDefaultVideoFrames = 180;  // a 3-second "video"

    void Initialize(const std::string& appKey) override;
    bool IsRewardedVideoAvailable() const override { return available_; }
    void ShowRewardedVideo() override;
    void Tick(double realDeltaSeconds) override;

    void SetFill(AdFill fill);
    AdFill fill() const { return fill_; }
    void SetLoadFrames(int frames) { loadFrames_ = frames < 0 ? 0 : frames; }
    void SetVideoFrames(int frames) { videoFrames_ = frames < 1 ? 1 : frames; }

    bool initialized() const { return initialized_; }
    // The overlay the renderer draws while a video plays.
    bool isPlaying() const { return playing_; }
    float secondsLeft() const { return static_cast<float>(playFramesLeft_) / 60.0f; }

private:
    void Raise(std::function<void()> fn) { pending_.push_back(std::move(fn)); }
    void SetAvailable(bool available);
    void StartLoading();

    AdFill fill_ = AdFill::Ready;
    int loadFrames_ = kDefaultLoadFrames;
    int videoFrames_ = kDefaultVideoFrames;
    bool initialized_ = false;
    bool loading_ = false;
    bool available_ = false;
    bool playing_ = false;
    int loadFramesLeft_ = 0;
    int playFramesLeft_ = 0;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
