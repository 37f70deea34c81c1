// The pictures' smaller levels: each texel the rounded mean of the 2 x 2 above it, sides halved
// and rounded down, never below one texel.
#include "engine/gles/GlMipmaps.h"

#include <gtest/gtest.h>

namespace {

using engine::GlMipmaps;

std::vector<uint8_t> Grey(std::initializer_list<int> values) {
    std::vector<uint8_t> rgba;
    for (int v : values) rgba.insert(rgba.end(), {uint8_t(v), uint8_t(v), uint8_t(v), 255});
    return rgba;
}

TEST(GlMipmapsTest, HalvingAveragesEachTwoByTwoAndRoundsTheSidesDown) {
    struct Case {
        int w, h;
        std::vector<uint8_t> in;
        int outW, outH;
        std::vector<uint8_t> out;
    };
    const Case cases[] = {
        // 4 x 2: two blocks; 1 + 2 + 5 + 6 = 14 → 3.5 rounds up to 4.
        {4, 2, Grey({1, 2, 3, 4, 5, 6, 7, 8}), 2, 1, Grey({4, 6})},
        // An odd column is left out: 3 x 2 → 1 x 1 from the first two columns.
        {3, 2, Grey({10, 20, 250, 30, 40, 250}), 1, 1, Grey({25})},
        // A one-texel side pairs with itself: 2 x 1 → 1 x 1.
        {2, 1, Grey({100, 201}), 1, 1, Grey({151})},
        // A wide odd-sided picture like the buttons': 6 x 2 → 3 x 1.
        {6, 2, Grey({0, 0, 255, 255, 8, 8, 0, 0, 255, 255, 8, 8}), 3, 1, Grey({0, 255, 8})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        std::vector<uint8_t> out;
        int w = 0, h = 0;
        GlMipmaps::Halve(c.in, c.w, c.h, out, w, h);
        EXPECT_EQ(w, c.outW);
        EXPECT_EQ(h, c.outH);
        EXPECT_EQ(out, c.out);
    }
}

}  // namespace
