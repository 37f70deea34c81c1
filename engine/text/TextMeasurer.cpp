/*
 * Estimates text extent from code points and run sizes alone, without wrapping. Measure cuts each
 * run at its line breaks, adds the LineWidth of the pieces to the current line, and closes that
 * line at each break and once after the last run. A line may span several runs, so width and
 * tallest carry over between them.
 */
#include "engine/text/TextMeasurer.h"

#include <algorithm>

#include "engine/text/CjkTable.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {
constexpr float kLatinAdvance = 0.6f;
constexpr float kWideAdvance = 1.0f;
}  // namespace

float TextMeasurer::LineWidth(std::string_view utf8, float size) {
    float w = 0.0f;
    size_t i = 0;
    while (i < utf8.size()) {
        uint32_t cp = Utf8::Next(utf8, i);
        if (cp == '\n' || cp == '\r') continue;
        w += (CjkTable::IsWide(cp) ? kWideAdvance : kLatinAdvance) * size;
    }
    return w;
}

TextMeasurer::Extent TextMeasurer::Measure(const std::vector<RichTextRun>& runs, float baseSize,
                                           float lineSpacing) {
    Extent e;
    float width = 0.0f, tallest = 0.0f;
    bool any = false;
    auto endLine = [&] {
        e.width = std::max(e.width, width);
        e.height += (tallest > 0.0f ? tallest : baseSize) * lineSpacing;
        width = tallest = 0.0f;
    };
    for (const RichTextRun& r : runs) {
        std::string_view s = r.text;
        while (true) {
            size_t nl = s.find('\n');
            std::string_view piece = s.substr(0, nl);
            if (!piece.empty() || nl != std::string_view::npos) {
                width += LineWidth(piece, r.size);
                tallest = std::max(tallest, r.size);
                any = true;
            }
            if (nl == std::string_view::npos) break;
            endLine();
            s = s.substr(nl + 1);
        }
    }
    // A final break leaves an empty last line: one size 10 letter plus a break, with baseSize 20
    // and spacing 1, is 10 + 20 = 30 tall.
    if (any) endLine();
    return e;
}

}  // namespace engine
