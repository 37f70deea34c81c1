#pragma once
#include <string>

#include "engine/core/Color.h"

namespace engine {

// A stretch of text drawn with one size and colour after rich-text markup has been applied.
struct RichTextRun {
    std::string text;  // UTF-8, may hold line breaks
    float size = 0.0f;
    Color color = Color::white();
    bool bold = false;
    bool italic = false;
};

}  // namespace engine
