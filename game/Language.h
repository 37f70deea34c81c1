#pragma once
#include <cstdint>

namespace ironlane {

// The language of every text the player sees.
enum class Language : int32_t { CN = 0, EN = 1 };

}  // namespace ironlane
