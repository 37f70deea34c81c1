#pragma once
#include <cstdint>

namespace ironlane {

// The two sides of combat, in number form (the guns map it to the side names).
enum class SideTag : int32_t { Player = 0, Enemy = 1 };

}  // namespace ironlane
