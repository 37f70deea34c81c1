#pragma once
#include <string>

#include "engine/event/Event.h"

namespace engine {

// A rewarded-video advertising service as the game sees it: initialise once with an application
// key, ask whether a video is ready, show one, and listen to six events. All events are raised on
// the main thread, from Tick().
class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;

    virtual void Initialize(const std::string& appKey) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;
    // Advances the service by one frame of the game's loop.
    virtual void Tick(double realDeltaSeconds) = 0;

    Event<> onInitialized;
    Event<std::string> onInitFailed;
    Event<std::string> onVideoShown;
    Event<std::string> onVideoShowFailed;
    Event<bool> onAvailabilityChanged;
    Event<std::string> onVideoEnded;

    // The service the game uses (a local provider unless the platform installs another).
    static RewardedVideoService& global();
    static void SetGlobal(RewardedVideoService* service);
};

}  // namespace engine
