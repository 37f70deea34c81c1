#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

// Measures the width of a line of plain text at a size, both in the same pixels. Layout asks it
// for preferred widths, so that headless runs lay out text without a font. The window installs
// one backed by the real font.
class TextMeasurer {
public:
    using Function = std::function<float(std::string_view utf8, float size)>;

    static float Measure(std::string_view utf8, float size);
    static void Set(Function fn);
    // Back to the default: 0.6 × size per Latin character, 1.0 × size per CJK (full-width) one.
    static void Reset();
    static float DefaultMeasure(std::string_view utf8, float size);

    // Next code point of UTF-8 text at `i` (advanced past it); a broken byte reads as itself.
    static uint32_t NextCodepoint(std::string_view utf8, size_t& i);
    static bool IsFullWidth(uint32_t codepoint);
};

}  // namespace engine
