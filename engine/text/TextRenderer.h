#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/RichTextRun.h"
#include "engine/text/TextStyle.h"

namespace engine {

// A glyph placed by layout: its rectangle in the box's pixels (origin bottom left) and its
// texels in an atlas page (v0 is the glyph's top row).
struct PlacedGlyph {
    Rect rect;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int page = 0;
    Color color;
};

// The result of laying text out in a box.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    Vector2 size;  // width of the widest line, height of all lines
    int lineCount = 0;
};

// Lays text out with the font library: runs of one size and colour (see RichText), alignment in
// a box, explicit and automatic line breaks (at spaces, or between any two CJK characters).
// Works headless, so text can be laid out and measured without a window.
class TextRenderer {
public:
    explicit TextRenderer(FontLibrary& fonts) : fonts_(fonts) {}

    // The process-wide renderer on the system's CJK font, loaded on first use. When no font is
    // found, fonts().error() says so and text lays out empty.
    static TextRenderer& Default();

    // The runs a string draws as: its markup applied when style.richText is on, sizes × scale.
    static std::vector<RichTextRun> RunsOf(std::string_view text, const TextStyle& style);
    // Lays runs out in a box of the given size (pixels); run sizes are final pixels, and
    // style.fontSize × scale sizes the lines that hold no character. Without wrapping the
    // width only aligns.
    void Layout(const std::vector<RichTextRun>& runs, const TextStyle& style, Vector2 box, TextLayout& out);
    void Layout(std::string_view text, const TextStyle& style, Vector2 box, TextLayout& out);
    // Preferred size of the text; maxWidth > 0 wraps lines at that width.
    Vector2 Measure(std::string_view text, const TextStyle& style, float maxWidth = 0.0f);

    FontLibrary& fonts() { return fonts_; }

private:
    struct Line {
        size_t begin = 0, end = 0;  // range of chars_
        float width = 0.0f;
        float maxSize = 0.0f;
    };
    struct Shaped {
        uint32_t codepoint = 0;
        float size = 0.0f;  // pixels
        Color color;
        GlyphInfo info;
        float advance = 0.0f;
        float scale = 1.0f;  // drawn size / base size
    };
    void Shape(const std::vector<RichTextRun>& runs);
    void BreakLines(const TextStyle& style, float wrapWidth);
    float LineHeight(float size);
    float Ascent(float size);
    void Place(const TextStyle& style, Vector2 box, TextLayout& out);

    FontLibrary& fonts_;
    std::vector<Shaped> chars_;
    std::vector<Line> lines_;
};

}  // namespace engine
