/*
 * Looks up the application key, checks its form and maps the stored fill number to a mode. AppKey
 * does not check what it finds; LocalAdProvider::Initialize does so through IsWellFormedKey.
 */
#include "engine/ads/AdSettings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/core/UserDirs.h"

namespace engine {

std::string AdSettings::AppKey() {
    if (const char* env = std::getenv("IRONLANE_AD_APP_KEY"); env && *env) return env;
    std::ifstream in(UserDirs::configDir() / "ad_app_key");
    std::string line;
    // Only the first line counts; trailing whitespace, such as the carriage return of a Windows
    // line ending, is cut off.
    if (in && std::getline(in, line)) {
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        if (!line.empty()) return line;
    }
    return kPlaceholderKey;
}

bool AdSettings::IsWellFormedKey(const std::string& key) {
    if (key.size() != 32) return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

AdFill AdSettings::FillFromSetting(int value) {
    switch (value) {
        case 1:
            return AdFill::Never;
        case 2:
            return AdFill::Fail;
        default:
            return AdFill::Ready;
    }
}

}  // namespace engine
