#pragma once
#include "engine/core/Color.h"

namespace engine {

// The tints a button, toggle or slider gives its target graphic in each state.
struct ColorBlock {
    Color normal = Color::white();
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
};

}  // namespace engine
