#pragma once
#include <string_view>
#include <vector>

#include "engine/text/RichTextRun.h"

namespace engine {

// Preferred text sizes for UI layout, by a fixed rule instead of the font: 0.6 × size per
// character, 1.0 × size per wide (CJK) one, lines as tall as their tallest run × the line
// spacing. Layout so gets the same answer headless and in the window, whatever fonts the
// machine has, and replays stay deterministic; the real font's extent is TextRenderer::Measure.
class TextMeasurer {
public:
    struct Extent {
        float width = 0.0f;   // the widest line
        float height = 0.0f;  // all lines
    };

    // Width of one line of plain text at a size, both in the same pixels (line breaks take no room).
    static float LineWidth(std::string_view utf8, float size);
    // The runs' extent; lines with no run of their own (empty lines) are `baseSize` tall.
    static Extent Measure(const std::vector<RichTextRun>& runs, float baseSize, float lineSpacing);
};

}  // namespace engine
