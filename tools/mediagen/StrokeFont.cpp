/*
 * Turns short strings into one shape made of thick lines. A table gives each capital's centre
 * lines in units of the capital height, and the largest x in those lines becomes the letter's
 * advance. Measuring and drawing step along the text by the same formula, so a caller can measure
 * first and centre the text with the result. A change to one step must be made in the other, and
 * both calls need the same height, stroke width and spacing.
 */
#include "tools/mediagen/StrokeFont.h"

#include <optional>
#include <vector>

namespace ironlane::mediagen {
namespace {

using Stroke = std::vector<Vec2>;

// Centre lines in a box one capital height tall (0 top, 1 bottom), starting at x = 0.
std::vector<Stroke> Glyph(char c) {
    switch (c) {
        case 'A':
            return {{{0, 1}, {0.33f, 0}, {0.66f, 1}}, {{0.13f, 0.64f}, {0.53f, 0.64f}}};
        case 'B':
            return {{{0, 0}, {0, 1}, {0.5f, 1}, {0.62f, 0.88f}, {0.62f, 0.62f}, {0.5f, 0.5f}, {0, 0.5f}},
                    {{0, 0}, {0.45f, 0}, {0.57f, 0.12f}, {0.57f, 0.38f}, {0.45f, 0.5f}}};
        case 'C':
            return {{{0.62f, 0}, {0.15f, 0}, {0, 0.15f}, {0, 0.85f}, {0.15f, 1}, {0.62f, 1}}};
        case 'D':
            return {{{0, 0}, {0, 1}, {0.42f, 1}, {0.62f, 0.8f}, {0.62f, 0.2f}, {0.42f, 0}, {0, 0}}};
        case 'E':
            return {{{0.6f, 0}, {0, 0}, {0, 1}, {0.6f, 1}}, {{0, 0.5f}, {0.45f, 0.5f}}};
        case 'F':
            return {{{0.6f, 0}, {0, 0}, {0, 1}}, {{0, 0.5f}, {0.45f, 0.5f}}};
        case 'G':
            return {{{0.62f, 0},
                     {0.15f, 0},
                     {0, 0.15f},
                     {0, 0.85f},
                     {0.15f, 1},
                     {0.62f, 1},
                     {0.62f, 0.55f},
                     {0.35f, 0.55f}}};
        case 'H':
            return {{{0, 0}, {0, 1}}, {{0.62f, 0}, {0.62f, 1}}, {{0, 0.5f}, {0.62f, 0.5f}}};
        case 'I':
            return {{{0, 0}, {0, 1}}};
        case 'J':
            return {{{0.55f, 0}, {0.55f, 0.85f}, {0.4f, 1}, {0.12f, 1}, {0, 0.85f}}};
        case 'K':
            return {{{0, 0}, {0, 1}}, {{0.62f, 0}, {0, 0.58f}}, {{0.2f, 0.42f}, {0.62f, 1}}};
        case 'L':
            return {{{0, 0}, {0, 1}, {0.58f, 1}}};
        case 'M':
            return {{{0, 1}, {0, 0}, {0.36f, 0.6f}, {0.72f, 0}, {0.72f, 1}}};
        case 'N':
            return {{{0, 1}, {0, 0}, {0.62f, 1}, {0.62f, 0}}};
        case 'O':
            return {{{0.15f, 0},
                     {0.5f, 0},
                     {0.65f, 0.15f},
                     {0.65f, 0.85f},
                     {0.5f, 1},
                     {0.15f, 1},
                     {0, 0.85f},
                     {0, 0.15f},
                     {0.15f, 0}}};
        case 'P':
            return {{{0, 1}, {0, 0}, {0.48f, 0}, {0.62f, 0.14f}, {0.62f, 0.4f}, {0.48f, 0.54f}, {0, 0.54f}}};
        // The tail ends at y = 1.05, just under the box, so Q reaches slightly below the other
        // capitals.
        case 'Q':
            return {{{0.15f, 0},
                     {0.5f, 0},
                     {0.65f, 0.15f},
                     {0.65f, 0.85f},
                     {0.5f, 1},
                     {0.15f, 1},
                     {0, 0.85f},
                     {0, 0.15f},
                     {0.15f, 0}},
                    {{0.4f, 0.75f}, {0.7f, 1.05f}}};
        case 'R':
            return {{{0, 1}, {0, 0}, {0.48f, 0}, {0.62f, 0.14f}, {0.62f, 0.38f}, {0.48f, 0.52f}, {0, 0.52f}},
                    {{0.3f, 0.52f}, {0.64f, 1}}};
        case 'S':
            return {{{0.62f, 0},
                     {0.12f, 0},
                     {0, 0.12f},
                     {0, 0.38f},
                     {0.12f, 0.5f},
                     {0.5f, 0.5f},
                     {0.62f, 0.62f},
                     {0.62f, 0.88f},
                     {0.5f, 1},
                     {0, 1}}};
        case 'T':
            return {{{0, 0}, {0.64f, 0}}, {{0.32f, 0}, {0.32f, 1}}};
        case 'U':
            return {{{0, 0}, {0, 0.85f}, {0.15f, 1}, {0.47f, 1}, {0.62f, 0.85f}, {0.62f, 0}}};
        case 'V':
            return {{{0, 0}, {0.33f, 1}, {0.66f, 0}}};
        case 'W':
            return {{{0, 0}, {0.2f, 1}, {0.4f, 0.35f}, {0.6f, 1}, {0.8f, 0}}};
        case 'X':
            return {{{0, 0}, {0.62f, 1}}, {{0.62f, 0}, {0, 1}}};
        case 'Y':
            return {{{0, 0}, {0.32f, 0.5f}, {0.64f, 0}}, {{0.32f, 0.5f}, {0.32f, 1}}};
        case 'Z':
            return {{{0, 0}, {0.62f, 0}, {0, 1}, {0.62f, 1}}};
        // Characters not in the table, lower-case letters among them, have no strokes: nothing is
        // drawn and the advance is 0, though spacing is still added.
        default:
            return {};
    }
}

}  // namespace

float StrokeFont::Advance(char letter) {
    if (letter == ' ') return 0.45f;
    float width = 0.0f;
    for (const Stroke& s : Glyph(letter))
        for (Vec2 p : s) width = std::max(width, p.x);
    return width;
}

float StrokeFont::Measure(std::string_view text, float height, float strokeWidth, float spacing) {
    float x = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        x += Advance(text[i]) * height;
        if (i + 1 < text.size()) x += spacing * height + strokeWidth;
    }
    return x + strokeWidth;
}

Shape StrokeFont::Text(std::string_view text, Vec2 origin, float height, float strokeWidth, float spacing) {
    const float half = strokeWidth * 0.5f;
    // The strokes are centre lines: move them in by half a stroke so the ink starts at the origin.
    float x = origin.x + half;
    std::optional<Shape> all;
    for (char c : text) {
        for (const Stroke& s : Glyph(c)) {
            // x scales by the full height but y by the height less one stroke, so the ink stays
            // within the height: with 124 and 29, y = 1 lands at 14.5 + 95 = 109.5 and the lower
            // half stroke ends at 124.
            std::vector<Vec2> pts;
            for (Vec2 p : s)
                pts.push_back(Vec2(x + p.x * height, origin.y + half + p.y * (height - strokeWidth)));
            Shape stroke = Shape::Polyline(std::move(pts), strokeWidth);
            all = all ? (*all | stroke) : stroke;
        }
        x += Advance(c) * height + spacing * height + strokeWidth;
    }
    // Text without strokes, such as an empty string or spaces alone, still has to return a shape,
    // so it yields a circle of radius 0.
    return all ? *all : Shape::Circle(origin, 0.0f);
}

}  // namespace ironlane::mediagen
