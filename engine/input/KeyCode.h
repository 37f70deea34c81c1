#pragma once
#include <cstdint>

namespace engine {

// The few keys the game listens to (the phone's back key arrives as Escape).
enum class KeyCode : uint8_t { Escape, Return, Space };

}  // namespace engine
