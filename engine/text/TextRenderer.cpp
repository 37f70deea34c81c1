/*
 * Lays out text in three steps that must run in order and share chars_ and lines_. Shape turns
 * runs into one flat list of characters with glyphs and advances, BreakLines cuts that list into
 * index ranges, and Place turns the ranges into positioned rectangles with texture coordinates.
 * Measure stops after the second step and sums the lines itself. Each call overwrites both lists,
 * so one renderer handles one text at a time.
 */
#include "engine/text/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/CjkTable.h"
#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

namespace engine {

TextRenderer& TextRenderer::Default() {
    static FontLibrary fonts;
    // The renderer keeps a reference to fonts, so fonts is declared first: it is built earlier and
    // destroyed later. The initialiser runs once, so a failed load is logged once and not tried
    // again here.
    static TextRenderer renderer = [] {
        std::string err = fonts.LoadSystemFont();
        if (!err.empty()) Log::Error("text: " + err);
        return TextRenderer(fonts);
    }();
    return renderer;
}

std::vector<RichTextRun> TextRenderer::RunsOf(std::string_view text, const TextStyle& style) {
    std::vector<RichTextRun> runs = style.richText ? RichText::Parse(text, style.fontSize, style.color)
                                                   : RichText::Plain(text, style.fontSize, style.color);
    for (RichTextRun& r : runs) r.size *= style.scale;
    return runs;
}

float TextRenderer::LineHeight(float size) {
    int base = FontLibrary::BaseSizeFor(size);
    // Metrics are looked up at a base size and scaled linearly: with base 32 and a line height of
    // 40, size 24 gives 40 * 24 / 32 = 30.
    return fonts_.Metrics(base).lineHeight * size / float(base);
}

float TextRenderer::Ascent(float size) {
    int base = FontLibrary::BaseSizeFor(size);
    return fonts_.Metrics(base).ascender * size / float(base);
}

void TextRenderer::Shape(const std::vector<RichTextRun>& runs) {
    chars_.clear();
    for (const RichTextRun& r : runs) {
        // A size of zero or less gets base 0, which skips the glyph lookup and the division by
        // base; such characters stay in the list with no advance.
        const int base = r.size > 0.0f ? FontLibrary::BaseSizeFor(r.size) : 0;
        size_t i = 0;
        while (i < r.text.size()) {
            Shaped s;
            s.codepoint = Utf8::Next(r.text, i);
            if (s.codepoint == '\r') continue;
            s.size = r.size;
            s.color = r.color;
            // A line break is kept in chars_ without a glyph, because BreakLines needs to see it.
            if (s.codepoint != '\n' && base > 0) {
                s.info = fonts_.Glyph(s.codepoint, base);
                s.scale = r.size / float(base);
                s.advance = s.info.advance * s.scale;
            }
            chars_.push_back(s);
        }
    }
}

void TextRenderer::BreakLines(const TextStyle& style, float wrapWidth) {
    lines_.clear();
    Line line;
    size_t lastBreak = 0;  // index where the current line may be cut (0: none)
    auto finish = [&](size_t end, size_t next) {
        line.end = end;
        // Trailing spaces take no room at a line end.
        size_t e = line.end;
        while (e > line.begin && chars_[e - 1].codepoint == ' ') --e;
        line.width = 0.0f;
        line.maxSize = 0.0f;
        // The width stops at e, before the trailing spaces, so they do not shift centred or
        // right-aligned lines. The height below still counts their size, and a line with no
        // characters falls back to the style's size.
        for (size_t k = line.begin; k < e; ++k) line.width += chars_[k].advance;
        for (size_t k = line.begin; k < line.end; ++k) line.maxSize = std::max(line.maxSize, chars_[k].size);
        if (line.maxSize == 0.0f) line.maxSize = style.fontSize * style.scale;
        lines_.push_back(line);
        line = Line{};
        line.begin = next;
        lastBreak = 0;
    };
    float width = 0.0f;
    for (size_t k = 0; k < chars_.size(); ++k) {
        uint32_t cp = chars_[k].codepoint;
        if (cp == '\n') {
            finish(k, k + 1);
            width = 0.0f;
            continue;
        }
        bool cjk = CjkTable::IsWide(cp);
        if (cjk && k > line.begin) lastBreak = k;  // a CJK character may start a new line
        // A space never triggers a wrap; it may hang past the edge. The k > line.begin test leaves
        // at least one character on each wrapped line, so a glyph wider than the box cannot loop,
        // and 0.01 absorbs rounding in the sum.
        if (wrapWidth > 0.0f && k > line.begin && cp != ' ' &&
            width + chars_[k].advance > wrapWidth + 0.01f) {
            // Without a break opportunity the word is split at k. Otherwise the characters after
            // the cut move to the new line and their width is summed again. With advances of 10
            // and a wrap width of 50, "aaa bbb" overflows at the second b: the cut is 4, the first
            // line is 30 wide, and the new one starts with width 10.
            size_t cut = lastBreak > line.begin ? lastBreak : k;
            size_t next = cut;
            finish(cut, next);
            while (line.begin < chars_.size() && chars_[line.begin].codepoint == ' ') ++line.begin;
            width = 0.0f;
            for (size_t j = line.begin; j < k; ++j) {
                width += chars_[j].advance;
                uint32_t c = chars_[j].codepoint;
                if (CjkTable::IsWide(c) && j > line.begin) lastBreak = j;
                if (c == ' ' || CjkTable::IsWide(c)) lastBreak = j + 1;
            }
        }
        width += chars_[k].advance;
        if (cp == ' ' || cjk) lastBreak = k + 1;
    }
    // Runs even for empty text, so there is at least one line, and a text ending in a break gets
    // an empty last line.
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

    int column = HorizontalPart(style.alignment);
    int row = VerticalPart(style.alignment);
    // The y axis points up and top is the upper edge of the first line. For a box 100 high and 40
    // of text it is 100, 70 or 40.
    float top = row == 0 ? box.y : row == 1 ? (box.y + total) * 0.5f : total;
    const float pageSize = float(GlyphAtlas::kPageSize);
    for (const Line& l : lines_) {
        float lineHeight = LineHeight(l.maxSize) * style.lineSpacing;
        // Extra line spacing is split evenly above and below. With a natural height of 40, spacing
        // 1.5 and ascent 30, a top of 100 gives 100 - 30 - 10 = 60.
        float baseline = std::round(top - Ascent(l.maxSize) - (lineHeight - LineHeight(l.maxSize)) * 0.5f);
        float pen = column == 0 ? 0.0f : column == 1 ? (box.x - l.width) * 0.5f : box.x - l.width;
        pen = std::round(pen);
        for (size_t k = l.begin; k < l.end; ++k) {
            const Shaped& s = chars_[k];
            if (s.info.page >= 0 && s.info.width > 0) {
                PlacedGlyph g;
                float w = float(s.info.width) * s.scale, h = float(s.info.height) * s.scale;
                float x = pen + float(s.info.left) * s.scale;
                float yTop = baseline + float(s.info.top) * s.scale;
                // At scale 1 one texel covers one pixel, so a whole x keeps the glyph sharp.
                if (s.scale == 1.0f) x = std::round(x);
                g.rect = {x, yTop - h, w, h};
                g.u0 = float(s.info.atlasX) / pageSize;
                g.v0 = float(s.info.atlasY) / pageSize;
                g.u1 = float(s.info.atlasX + s.info.width) / pageSize;
                g.v1 = float(s.info.atlasY + s.info.height) / pageSize;
                g.page = s.info.page;
                g.color = s.color;
                out.glyphs.push_back(g);
            }
            pen += s.advance;
        }
        top -= lineHeight;
    }
}

void TextRenderer::Layout(const std::vector<RichTextRun>& runs, const TextStyle& style, Vector2 box,
                          TextLayout& out) {
    // If the atlas filled up and restarted while shaping, earlier glyphs point at stale texels:
    // shape once more against the fresh atlas.
    for (int attempt = 0; attempt < 2; ++attempt) {
        uint32_t generation = fonts_.atlas().generation();
        Shape(runs);
        // An unchanged generation means the atlas positions copied into chars_ still hold.
        if (fonts_.atlas().generation() == generation) break;
    }
    BreakLines(style, style.wrap ? box.x : 0.0f);
    Place(style, box, out);
}

void TextRenderer::Layout(std::string_view text, const TextStyle& style, Vector2 box, TextLayout& out) {
    Layout(RunsOf(text, style), style, box, out);
}

Vector2 TextRenderer::Measure(std::string_view text, const TextStyle& style, float maxWidth) {
    // No second pass as in Layout: only advances and sizes are used here, not atlas positions.
    Shape(RunsOf(text, style));
    BreakLines(style, maxWidth);
    float total = 0.0f, width = 0.0f;
    for (const Line& l : lines_) {
        total += LineHeight(l.maxSize) * style.lineSpacing;
        width = std::max(width, l.width);
    }
    return {width, total};
}

}  // namespace engine
