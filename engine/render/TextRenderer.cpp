/*
 * Turns marked-up UTF-8 text into positioned glyph quads, or only into a size. Shape strips the
 * tags and looks up a glyph per character, BreakLines cuts the characters into lines, and Place
 * turns the lines into rectangles; Layout runs all three, Measure the first two. The steps hand
 * their results on through rich_, chars_ and lines_, which every call overwrites, so they must run
 * in that order and one call at a time per instance.
 */
#include "engine/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Decodes one UTF-8 sequence at text[i] and advances i; malformed bytes become U+FFFD.
uint32_t NextCodepoint(std::string_view text, size_t& i) {
    unsigned char c = static_cast<unsigned char>(text[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // following bytes. E4 B8 AD gives 4, then 0x138, then 0x4E2D.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it as a start of its own.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FA1F);
}

bool ParseHexColor(std::string_view s, Color& out) {
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
    // Alpha starts at 255, so the six-digit form is opaque: #FF8000 becomes 1, 0.502, 0, 1. The
    // output is written only once every pair has parsed.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t k = 0; k < (s.size() - 1) / 2; ++k) {
        std::string byte(s.substr(1 + k * 2, 2));
        char* end = nullptr;
        v[k] = unsigned(std::strtoul(byte.c_str(), &end, 16));
        if (*end != '\0') return false;
    }
    out = {float(v[0]) / 255.0f, float(v[1]) / 255.0f, float(v[2]) / 255.0f, float(v[3]) / 255.0f};
    return true;
}

bool NamedColor(std::string_view s, Color& out) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {{"white", Color::white()},   {"black", Color::black()},
                                   {"red", Color::red()},       {"green", Color::green()},
                                   {"yellow", Color::yellow()}, {"blue", {0, 0, 1, 1}},
                                   {"orange", {1, 0.65f, 0, 1}}};
    for (const Named& n : kNames)
        if (s == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

}  // namespace

TextRenderer& TextRenderer::Default() {
    // The renderer keeps a reference to this library, so the library is static as well and is
    // constructed first, which also makes it the last to be destroyed.
    static FontLibrary fonts;
    static TextRenderer renderer = [] {
        std::string err = fonts.LoadSystemFont();
        if (!err.empty()) Log::Error("text: " + err);
        return TextRenderer(fonts);
    }();
    return renderer;
}

void TextRenderer::ParseRichText(std::string_view text, const TextStyle& style, std::vector<RichGlyph>& out) {
    out.clear();
    // Each stack starts with the style's own value, and a closing tag pops only when more than
    // that is left, so back() is valid throughout. A surplus closing tag is not handled and shows
    // up as plain text.
    std::vector<float> sizes{style.fontSize * style.scale};
    std::vector<Color> colors{style.color};
    size_t i = 0;
    while (i < text.size()) {
        if (style.richText && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool handled = true;
                if (tag.substr(0, 5) == "size=") {
                    std::string value(tag.substr(5));
                    char* end = nullptr;
                    float v = std::strtof(value.c_str(), &end);
                    // The whole value must be a positive number. With a scale of 1.5, size=20
                    // pushes 30, while size=20px is refused and drawn literally.
                    if (end != value.c_str() && *end == '\0' && v > 0.0f)
                        sizes.push_back(v * style.scale);
                    else
                        handled = false;
                } else if (tag == "/size" && sizes.size() > 1) {
                    sizes.pop_back();
                } else if (tag.substr(0, 6) == "color=") {
                    Color c;
                    std::string_view value = tag.substr(6);
                    if (!value.empty() && value.front() == '"' && value.back() == '"' && value.size() >= 2)
                        value = value.substr(1, value.size() - 2);
                    // The style's alpha multiplies the tag's colour, so fading the whole text
                    // fades its coloured spans too.
                    if (ParseHexColor(value, c) || NamedColor(value, c))
                        colors.push_back(c * Color(1, 1, 1, style.color.a));
                    else
                        handled = false;
                } else if (tag == "/color" && colors.size() > 1) {
                    colors.pop_back();
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i") {
                    // One weight and slant only: the tags are accepted and drawn plainly.
                } else {
                    handled = false;
                }
                if (handled) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unrecognised tag also lands here: its '<' is emitted as a character and the rest
        // follows one codepoint at a time.
        uint32_t cp = NextCodepoint(text, i);
        // Dropping the carriage return makes CR LF count as a single line break.
        if (cp == '\r') continue;
        out.push_back({cp, sizes.back(), colors.back()});
    }
}

float TextRenderer::LineHeight(float size) {
    int base = FontLibrary::BaseSizeFor(size);
    return fonts_.Metrics(base).lineHeight * size / float(base);
}

float TextRenderer::Ascent(float size) {
    int base = FontLibrary::BaseSizeFor(size);
    return fonts_.Metrics(base).ascender * size / float(base);
}

void TextRenderer::Shape(std::string_view text, const TextStyle& style) {
    ParseRichText(text, style, rich_);
    chars_.clear();
    chars_.reserve(rich_.size());
    for (const RichGlyph& r : rich_) {
        Shaped s;
        s.glyph = r;
        // A newline needs no glyph and keeps a zero advance, but it stays in the list for
        // BreakLines to find.
        if (r.codepoint != '\n') {
            int base = FontLibrary::BaseSizeFor(r.size);
            s.info = fonts_.Glyph(r.codepoint, base);
            s.scale = r.size / float(base);
            s.advance = s.info.advance * s.scale;
        }
        chars_.push_back(s);
    }
}

// Greedy line filling. With advances of 10 and a wrap width of 45, "ab cd" overflows at 'd' (40 +
// 10), is cut after the space, and gives two lines of width 20. A wrapWidth of 0 or less breaks at
// newlines only.
void TextRenderer::BreakLines(const TextStyle& style, float wrapWidth) {
    lines_.clear();
    Line line;
    size_t lastBreak = 0;  // index where the current line may be cut (0: none)
    auto finish = [&](size_t end, size_t next) {
        line.end = end;
        // Trailing spaces take no room at a line end.
        size_t e = line.end;
        while (e > line.begin && chars_[e - 1].glyph.codepoint == ' ') --e;
        // The width leaves out trailing spaces so that alignment ignores them, while maxSize below
        // still counts them.
        line.width = 0.0f;
        line.maxSize = 0.0f;
        for (size_t k = line.begin; k < e; ++k) line.width += chars_[k].advance;
        for (size_t k = line.begin; k < line.end; ++k)
            line.maxSize = std::max(line.maxSize, chars_[k].glyph.size);
        // An empty line has no characters to take a size from, so the style's size gives it its
        // height.
        if (line.maxSize == 0.0f) line.maxSize = style.fontSize * style.scale;
        lines_.push_back(line);
        line = Line{};
        line.begin = next;
        lastBreak = 0;
    };
    float width = 0.0f;
    for (size_t k = 0; k < chars_.size(); ++k) {
        uint32_t cp = chars_[k].glyph.codepoint;
        if (cp == '\n') {
            finish(k, k + 1);
            width = 0.0f;
            continue;
        }
        bool cjk = IsCjk(cp);
        if (cjk && k > line.begin) lastBreak = k;  // a CJK character may start a new line
        // Requiring k > line.begin leaves at least one character on each line, however narrow the
        // box. A space never forces a wrap, and the 0.01 absorbs rounding in the summed advances.
        if (wrapWidth > 0.0f && k > line.begin && cp != ' ' &&
            width + chars_[k].advance > wrapWidth + 0.01f) {
            // Without a break opportunity on this line, the word itself is cut before character k.
            size_t cut = lastBreak > line.begin ? lastBreak : k;
            size_t next = cut;
            finish(cut, next);
            while (line.begin < chars_.size() && chars_[line.begin].glyph.codepoint == ' ') ++line.begin;
            width = 0.0f;
            // Characters between the cut and k were already scanned but now belong to the new
            // line, so their width and break points are rebuilt. In the "ab cd" case this restores
            // the 10 of 'c' before 'd' is added.
            for (size_t j = line.begin; j < k; ++j) {
                width += chars_[j].advance;
                uint32_t c = chars_[j].glyph.codepoint;
                if (IsCjk(c) && j > line.begin) lastBreak = j;
                if (c == ' ' || IsCjk(c)) lastBreak = j + 1;
            }
        }
        width += chars_[k].advance;
        if (cp == ' ' || cjk) lastBreak = k + 1;
    }
    // The last line is closed unconditionally, so empty text yields one line and "a\n" yields two.
    finish(chars_.size(), chars_.size());
}

void TextRenderer::Place(const TextStyle& style, Vector2 box, TextLayout& out) {
    out.glyphs.clear();
    float total = 0.0f;
    float maxWidth = 0.0f;
    for (const Line& l : lines_) {
        total += LineHeight(l.maxSize) * style.lineSpacing;
        maxWidth = std::max(maxWidth, l.width);
    }
    out.size = {maxWidth, total};
    out.lineCount = static_cast<int>(lines_.size());

    // The anchors are declared row by row, three to a row: MiddleRight is 5, giving column 2 and
    // row 1.
    int column = static_cast<int>(style.alignment) % 3;
    int row = static_cast<int>(style.alignment) / 3;
    // y points up, so lines are placed downwards from top. For a box 100 high and text 40 high,
    // top is 100, 70 or 40.
    float top = row == 0 ? box.y : row == 1 ? (box.y + total) * 0.5f : total;
    const float pageSize = float(GlyphAtlas::kPageSize);
    for (const Line& l : lines_) {
        float lineHeight = LineHeight(l.maxSize) * style.lineSpacing;
        // Extra line spacing is split evenly above and below the text: a 40 pixel line at spacing
        // 1.5 starts 10 pixels lower. Only the baseline is rounded, not top, so rounding does not
        // build up over many lines.
        float baseline = std::round(top - Ascent(l.maxSize) - (lineHeight - LineHeight(l.maxSize)) * 0.5f);
        float pen = column == 0 ? 0.0f : column == 1 ? (box.x - l.width) * 0.5f : box.x - l.width;
        pen = std::round(pen);
        for (size_t k = l.begin; k < l.end; ++k) {
            const Shaped& s = chars_[k];
            // A glyph without a page or width draws nothing, but the pen still advances past it.
            if (s.info.page >= 0 && s.info.width > 0) {
                PlacedGlyph g;
                float w = float(s.info.width) * s.scale, h = float(s.info.height) * s.scale;
                float x = pen + float(s.info.left) * s.scale;
                float yTop = baseline + float(s.info.top) * s.scale;
                // At scale 1 a texel covers exactly one pixel, so snapping x keeps the glyph
                // sharp.
                if (s.scale == 1.0f) x = std::round(x);
                g.rect = {x, yTop - h, w, h};
                g.u0 = float(s.info.atlasX) / pageSize;
                g.v0 = float(s.info.atlasY) / pageSize;
                g.u1 = float(s.info.atlasX + s.info.width) / pageSize;
                g.v1 = float(s.info.atlasY + s.info.height) / pageSize;
                g.page = s.info.page;
                g.color = s.glyph.color;
                out.glyphs.push_back(g);
            }
            pen += s.advance;
        }
        top -= lineHeight;
    }
}

void TextRenderer::Layout(std::string_view text, const TextStyle& style, Vector2 box, TextLayout& out) {
    // If the atlas filled up and restarted while shaping, earlier glyphs point at stale texels:
    // shape once more against the fresh atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Read before shaping, because looking up glyphs is what can restart the atlas.
        uint32_t generation = fonts_.atlas().generation();
        Shape(text, style);
        if (fonts_.atlas().generation() == generation) break;
    }
    BreakLines(style, style.wrap ? box.x : 0.0f);
    Place(style, box, out);
}

// Sums line heights and takes the widest line just as Place does, so the result matches
// TextLayout::size for the same lines.
Vector2 TextRenderer::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
    Shape(text, style);
    BreakLines(style, maxWidth);
    float total = 0.0f, width = 0.0f;
    for (const Line& l : lines_) {
        total += LineHeight(l.maxSize) * style.lineSpacing;
        width = std::max(width, l.width);
    }
    return {width, total};
}

}  // namespace engine
