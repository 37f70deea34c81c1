#pragma once

#include "engine/core/Color.h"
#include "engine/text/TextAlign.h"

namespace engine {

// How a text is laid out in its box. Sizes (fontSize and every <size=N>) are multiplied by
// `scale`, so UI code can pass reference pixels and the canvas scale.
struct TextStyle {
    float fontSize = 32.0f;
    float scale = 1.0f;
    Color color = Color::white();
    TextAlign alignment = TextAlign::UpperLeft;
    bool wrap = true;  // break lines that are wider than the rectangle
    float lineSpacing = 1.0f;
    bool richText = true;  // honour the markup (see RichText) when laying out a string
};

}  // namespace engine
