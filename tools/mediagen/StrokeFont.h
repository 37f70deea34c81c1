#pragma once
#include <string_view>

#include "tools/mediagen/Shape.h"

namespace ironlane::mediagen {

// A bold block font drawn as thick strokes, for the few words the game's pictures carry.
// Latin capitals A–Z and a space; the strokes are centre lines, so the stroke width sets the weight.
class StrokeFont {
public:
    // The text with its top-left corner at `origin`, capitals `height` pixels tall.
    static Shape Text(std::string_view text, Vec2 origin, float height, float strokeWidth,
                      float spacing = 0.12f);
    // The width in pixels that Text() will take.
    static float Measure(std::string_view text, float height, float strokeWidth, float spacing = 0.12f);
    // Advance of one letter in units of the capital height, without spacing.
    static float Advance(char letter);
};

}  // namespace ironlane::mediagen
