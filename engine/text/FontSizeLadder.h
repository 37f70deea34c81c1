#pragma once
#include <array>

namespace engine {

// The ladder of base sizes glyphs are rasterised (or baked) at, about 12 % apart: text is never
// scaled down by more than that, so it stays crisp. Desktop fonts and the browser's baked glyphs
// share it, and loading baked glyphs checks they were made at exactly these sizes.
class FontSizeLadder {
public:
    static constexpr std::array<int, 36> kSizes = {8,  9,  10,  11,  12,  13,  14,  16,  18,  20,  22,  24,
                                                   27, 30, 33,  36,  40,  44,  48,  54,  60,  66,  72,  80,
                                                   88, 96, 108, 120, 132, 148, 164, 184, 204, 228, 256, 288};

    // The smallest base size at least as large as the text (the largest one past the ladder's top).
    static int BaseSizeFor(float pixelSize);
};

}  // namespace engine
