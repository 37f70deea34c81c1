#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/TextStyle.h"

namespace engine {

// One character after rich-text markup has been applied.
struct RichGlyph {
    uint32_t codepoint = 0;
    float size = 0.0f;  // pixels, style.scale already applied
    Color color;
};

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

// Lays text out with the font library: rich <size=N> and <color=…> spans, alignment in a box,
// explicit and automatic line breaks (at spaces, or between any two CJK characters). Works
// headless, so UI code can measure text without a window.
class TextRenderer {
public:
    explicit TextRenderer(FontLibrary& fonts) : fonts_(fonts) {}

    // The process-wide renderer on the system's CJK font, loaded on first use. When no font is
    // found, fonts().error() says so and text lays out empty.
    static TextRenderer& Default();

    static void ParseRichText(std::string_view text, const TextStyle& style, std::vector<RichGlyph>& out);
    // Lays text out in a box of the given size (pixels). Without wrapping the width only aligns.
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
        RichGlyph glyph;
        GlyphInfo info;
        float advance = 0.0f;
        float scale = 1.0f;  // drawn size / base size
    };
    void Shape(std::string_view text, const TextStyle& style);
    void BreakLines(const TextStyle& style, float wrapWidth);
    float LineHeight(float size);
    float Ascent(float size);
    void Place(const TextStyle& style, Vector2 box, TextLayout& out);

    FontLibrary& fonts_;
    std::vector<RichGlyph> rich_;
    std::vector<Shaped> chars_;
    std::vector<Line> lines_;
};

}  // namespace engine
