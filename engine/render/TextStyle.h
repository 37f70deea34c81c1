#pragma once
#include <cstdint>

#include "engine/core/Color.h"

namespace engine {

// Where text sits inside its rectangle.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// How a text run is drawn. Sizes (fontSize and every <size=N>) are multiplied by `scale`, so UI
// code can pass reference pixels and the canvas scale.
struct TextStyle {
    float fontSize = 32.0f;
    float scale = 1.0f;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;  // break lines that are wider than the rectangle
    float lineSpacing = 1.0f;
    bool richText = true;  // honour <size=N> and <color=#RRGGBB[AA]>
};

}  // namespace engine
