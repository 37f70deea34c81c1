// The glyphs the build bakes for the browser (build/generated/fonts) against the desktop's own
// FreeType library: the browser must lay text out exactly as the desktop does, and draw it close.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/gles/PixelImage.h"
#include "engine/text/BakedGlyphs.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextRenderer.h"
#include "engine/text/Utf8.h"
#include "game/Const.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kBaked = fs::path(IRONLANE_BINARY_DIR) / "generated" / "fonts";

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The build's bake, loaded once.
const BakedGlyphs& Baked() {
    static const BakedGlyphs baked = [] {
        BakedGlyphs b;
        std::string error = BakedGlyphs::FromJson(Read(kBaked / "glyphs.json"), b);
        EXPECT_EQ(error, "");
        PixelImage atlas;
        EXPECT_EQ(PixelImage::Load((kBaked / "glyphs.png").string(), atlas), "");
        EXPECT_EQ(b.SetAtlas(atlas.width, atlas.height, atlas.rgba), "");
        return b;
    }();
    return baked;
}

FontLibrary& Desktop() {
    FontLibrary& fonts = TextRenderer::Default().fonts();
    if (!fonts.loaded()) ADD_FAILURE() << fonts.error();
    return fonts;
}

TEST(GlyphBakeTest, EveryTextOfBothLanguagesIsBaked) {
    const BakedGlyphs& baked = Baked();
    ASSERT_FALSE(baked.glyphs.empty());
    for (const auto& [key, texts] : ironlane::Const::lans()) {
        for (const auto& [lang, text] : texts) {
            for (size_t i = 0; i < text.size();) {
                const uint32_t cp = Utf8::Next(text, i);
                if (cp != '\n') {
                    EXPECT_TRUE(baked.Has(cp)) << key << ": U+" << std::hex << cp;
                }
            }
        }
    }
    for (char c : std::string("0123456789+-.:%x")) EXPECT_TRUE(baked.Has(uint32_t(c))) << c;
    // The missing glyph, for anything else.
    EXPECT_NE(baked.Find(0x10FFFD), nullptr);
}

// Layout reads only these numbers: equal here, the browser's text is placed exactly as the desktop's.
TEST(GlyphBakeTest, MetricsAreTheDesktopsAtEveryBaseSize) {
    const BakedGlyphs& baked = Baked();
    FontLibrary& fonts = Desktop();
    ASSERT_FALSE(baked.sizes.empty());
    for (size_t s = 0; s < baked.sizes.size(); ++s) {
        const int size = baked.sizes[s];
        EXPECT_EQ(FontLibrary::BaseSizeFor(float(size)), size) << "not a base size: " << size;
        const FontMetrics m = fonts.Metrics(size);
        EXPECT_EQ(baked.metrics[s].ascender, m.ascender) << size;
        EXPECT_EQ(baked.metrics[s].descender, m.descender) << size;
        EXPECT_EQ(baked.metrics[s].lineHeight, m.lineHeight) << size;
        for (const auto& [cp, g] : baked.glyphs) {
            const GlyphInfo& want = fonts.Glyph(cp, size);
            const GlyphInfo& got = g.sizes[s];
            ASSERT_EQ(got.advance, want.advance) << "U+" << std::hex << cp << " at " << std::dec << size;
            ASSERT_EQ(got.left, want.left) << cp << " at " << size;
            ASSERT_EQ(got.top, want.top) << cp << " at " << size;
            ASSERT_EQ(got.width, want.width) << cp << " at " << size;
            ASSERT_EQ(got.height, want.height) << cp << " at " << size;
        }
    }
    EXPECT_EQ(FontLibrary::BaseSizeFor(1e6f), baked.sizes.back());
}

// One glyph drawn from the bake and by FreeType at a size: the mean coverage difference (0…255),
// the ratio of their ink and the distance between their centres of ink (pixels).
struct Comparison {
    double difference = 0, inkRatio = 0, centreShift = 0;
};

Comparison Compare(uint32_t cp, int size) {
    const BakedGlyphs& baked = Baked();
    std::vector<uint8_t> drawn;
    baked.Render(*baked.Find(cp), baked.SizeIndex(size), drawn);
    FontLibrary& fonts = Desktop();
    const GlyphInfo& info = fonts.Glyph(cp, size);
    EXPECT_EQ(drawn.size(), size_t(info.width) * size_t(info.height));
    const auto& page = fonts.atlas().pages()[size_t(info.page)];
    double diff = 0, inkA = 0, inkB = 0, ax = 0, ay = 0, bx = 0, by = 0;
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x) {
            const double a = drawn[size_t(y) * size_t(info.width) + size_t(x)];
            const double b =
                page.pixels[size_t(info.atlasY + y) * GlyphAtlas::kPageSize + size_t(info.atlasX + x)];
            diff += std::abs(a - b);
            inkA += a, inkB += b;
            ax += a * x, ay += a * y, bx += b * x, by += b * y;
        }
    Comparison c;
    c.difference = diff / double(drawn.size());
    c.inkRatio = inkA / inkB;
    c.centreShift = std::hypot(ax / inkA - bx / inkB, ay / inkA - by / inkB);
    return c;
}

TEST(GlyphBakeTest, GlyphsDrawLikeFreeTypesAtAnySize) {
    const BakedGlyphs& baked = Baked();
    // At a bitmap size the bake is FreeType's raster itself.
    for (int size : baked.bitmapSizes) EXPECT_EQ(Compare(U'坦', size).difference, 0.0) << size;
    // Between them it is sampled down from the next larger one (above the largest, up): softer
    // edges than FreeType's hinting gives, which also moves outlines by up to half a pixel, but the
    // same ink in the same place.
    for (uint32_t cp : {uint32_t(U'坦'), uint32_t(U'得'), uint32_t('S'), uint32_t('8')})
        for (int size : {9, 16, 36, 72, 120, 288}) {
            const Comparison c = Compare(cp, size);
            EXPECT_NEAR(c.inkRatio, 1.0, 0.15) << cp << " at " << size;
            EXPECT_LT(c.centreShift, 0.6 + size / 300.0) << cp << " at " << size;
        }
}

TEST(GlyphBakeTest, DamagedMetricsAreRefused) {
    const std::string good = Read(kBaked / "glyphs.json");
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"not JSON", "{\"sizes\": [8"},
        {"not an object", "[]"},
        {"no sizes", R"({"sizes": [], "bitmapSizes": [24], "metrics": [], "glyphs": []})"},
        {"sizes out of order",
         R"({"sizes": [9, 8], "bitmapSizes": [24], "metrics": [[1,0,1],[1,0,1]], "glyphs": []})"},
        {"metrics short", R"({"sizes": [8], "bitmapSizes": [24], "metrics": [], "glyphs": []})"},
        {"a glyph without every size",
         R"({"sizes": [8], "bitmapSizes": [24], "metrics": [[7,-2,9]], "glyphs": [{"cp": 65, "m": [5,0,6,4], "b": [0,0,1,1,0,1]}]})"},
        {"a box of a bad size",
         R"({"sizes": [8], "bitmapSizes": [24], "metrics": [[7,-2,9]], "glyphs": [{"cp": 65, "m": [5,0,6,-4,6], "b": [0,0,1,1,0,1]}]})"},
        {"a number where a list belongs",
         R"({"sizes": 8, "bitmapSizes": [24], "metrics": [[7,-2,9]], "glyphs": []})"},
    };
    for (const Case& c : cases) {
        BakedGlyphs out;
        EXPECT_NE(BakedGlyphs::FromJson(c.text, out), "") << c.what;
        EXPECT_TRUE(out.glyphs.empty() && out.sizes.empty()) << c.what;
    }
    // A bitmap outside the atlas it comes with.
    BakedGlyphs b;
    ASSERT_EQ(BakedGlyphs::FromJson(good, b), "");
    std::vector<uint8_t> tiny(4 * 4 * 4, 0);
    EXPECT_NE(b.SetAtlas(4, 4, tiny), "");
}

}  // namespace
}  // namespace engine
