#pragma once
#include <optional>
#include <string_view>

namespace engine {

// What the local provider does when asked for videos.
enum class AdFill {
    Ready,  // a video becomes ready after the load time and plays to its end
    Never,  // no video ever becomes ready
    Fail,   // videos are reported ready but fail to show
};

std::optional<AdFill> ParseAdFill(std::string_view text);
const char* AdFillName(AdFill fill);

}  // namespace engine
