#pragma once
#include <string>

#include "engine/ads/AdFill.h"

namespace engine {

// Where the advertising account key and the local provider's fill come from. The key is a secret
// of the build's account: it is read from the environment (IRONLANE_AD_APP_KEY) or from the file
// <config folder>/ad_app_key, never from code, and never logged.
class AdSettings {
public:
    // 32 letters and digits; stands in until a real account key is configured.
    static constexpr const char* kPlaceholderKey = "IRONLANE0LOCAL0PROVIDER000000000";
    // Stored integer setting for the fill: 0 ready, 1 never, 2 fail.
    static constexpr const char* kFillSettingKey = "ads_fill";

    static std::string AppKey();
    // True for 32 ASCII letters and digits.
    static bool IsWellFormedKey(const std::string& key);
    static AdFill FillFromSetting(int value);
};

}  // namespace engine
