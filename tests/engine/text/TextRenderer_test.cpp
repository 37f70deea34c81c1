/*
 * Checks measuring, markup, wrapping, alignment and glyph placement with a real font, from a
 * string through its layout down to atlas pixels and canvas vertices. Most tests share the default
 * renderer through Text(), so its font library and atlas carry over from one test to the next. The
 * tests that overflow the atlas or run without any font use a FontLibrary of their own instead.
 * Latin widths are checked as ranges because they depend on the font that was found.
 */
#include "engine/text/TextRenderer.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "LeakCheckPause.h"
#include "ScratchDir.h"
#include "engine/gles/CanvasGeometry.h"

namespace engine {
namespace {

TextRenderer& Text() {
    TextRenderer& t = TextRenderer::Default();
    // ADD_FAILURE does not stop the test, so the caller still receives the renderer and goes on
    // with it.
    if (!t.fonts().loaded()) ADD_FAILURE() << t.fonts().error();
    return t;
}

TEST(TextRendererTest, FindsASimplifiedChineseFace) {
    FontLibrary& fonts = Text().fonts();
    ASSERT_TRUE(fonts.loaded());
    // The loop also visits the literal's terminating zero, which is why c == 0 is let through.
    for (char32_t c : U"开始游戏得分Start0")
        EXPECT_TRUE(c == 0 || fonts.HasGlyph(uint32_t(c))) << uint32_t(c);
    // The index is pinned for this font file alone; another font with the same glyphs may keep
    // them in any face.
    if (fonts.fontPath().find("NotoSansCJK") != std::string::npos) {
        EXPECT_EQ(fonts.faceIndex(), 2) << "the simplified Chinese face of the collection";
    }
}

TEST(TextRendererTest, ChineseIsSquareAndLatinNarrower) {
    TextStyle s;
    s.fontSize = 40;
    Vector2 cjk = Text().Measure("开始游戏", s);
    EXPECT_NEAR(cjk.x, 160.0f, 4.0f);  // full-width characters are one em wide
    EXPECT_GT(cjk.y, 40.0f);
    Vector2 latin = Text().Measure("Start", s);
    EXPECT_GT(latin.x, 60.0f);
    EXPECT_LT(latin.x, 130.0f);
    // Scale multiplies the font size: 40 * 0.5 = 20 per em, and four characters give 80.
    s.scale = 0.5f;
    EXPECT_NEAR(Text().Measure("开始游戏", s).x, 80.0f, 2.0f);
}

TEST(TextRendererTest, SizeMarkupChangesTheEnclosedText) {
    TextStyle s;
    s.fontSize = 20;
    float plain = Text().Measure("得分", s).x;
    float big = Text().Measure("<size=60>得分</size>", s).x;
    // The tag sets an absolute size and not a factor, so 60 against 20 is three times the width.
    EXPECT_NEAR(big, plain * 3.0f, 3.0f);
    float mixed = Text().Measure("得<size=60>分</size>", s).x;
    // One character stays at 20 and the other becomes 60: 80 in total against a plain 40.
    EXPECT_NEAR(mixed, plain * 2.0f, 3.0f);
    // The line grows to the biggest span.
    EXPECT_GT(Text().Measure("得<size=60>分</size>", s).y, Text().Measure("得分", s).y * 2.5f);
}

TEST(TextRendererTest, RunsOfAStringApplyTheMarkupAndTheScale) {
    TextStyle s;
    s.fontSize = 10;
    s.scale = 2;
    std::vector<RichTextRun> runs =
        TextRenderer::RunsOf("a<size=30>b<color=#ff000080>c</color></size><x>", s);
    ASSERT_EQ(runs.size(), 4u);
    // The style's size 10 times the scale 2; a size from a tag is scaled as well, so 30 becomes 60
    // in the next run.
    EXPECT_FLOAT_EQ(runs[0].size, 20.0f);
    EXPECT_FLOAT_EQ(runs[1].size, 60.0f);
    // The hex digits are red, green, blue and alpha, and 80 in hex is 128.
    EXPECT_EQ(runs[2].color, Color(1, 0, 0, 128.0f / 255.0f));
    // An unknown tag is kept as literal text, in the style that holds after both closing tags.
    EXPECT_EQ(runs[3].text, "<x>");
    s.richText = false;
    runs = TextRenderer::RunsOf("<size=30>b", s);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<size=30>b");
}

TEST(TextRendererTest, WrapsAtSpacesAndBetweenChineseCharacters) {
    TextStyle s;
    s.fontSize = 20;
    TextLayout layout;
    Text().Layout("one two three four", s, {80, 200}, layout);
    EXPECT_GE(layout.lineCount, 2);
    EXPECT_LE(layout.size.x, 80.0f);
    // The width leaves 5 units over 4 * 20 = 80, so a small difference in advance does not push
    // the fourth character down. The string has no spaces, so the break must fall between
    // characters.
    Text().Layout("开始游戏开始游戏", s, {85, 200}, layout);
    EXPECT_EQ(layout.lineCount, 2);  // four characters fit per line
    // The box is far wider than either word, so only the newline can break the line.
    Text().Layout("first\nsecond", s, {500, 200}, layout);
    EXPECT_EQ(layout.lineCount, 2);
    s.wrap = false;
    Text().Layout("one two three four", s, {80, 200}, layout);
    EXPECT_EQ(layout.lineCount, 1);
}

TEST(TextRendererTest, AlignsInsideTheBox) {
    TextStyle s;
    s.fontSize = 30;
    TextLayout layout;
    // Lays the text out with one alignment and returns the smallest box around all its glyph
    // rectangles. It overwrites the captured style and layout, and front() needs a text that
    // yields at least one glyph.
    auto bounds = [&](TextAlign a) {
        s.alignment = a;
        Text().Layout("得分", s, {300, 200}, layout);
        Rect r = layout.glyphs.front().rect;
        float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
        for (const PlacedGlyph& g : layout.glyphs) {
            x0 = std::min(x0, g.rect.xMin());
            y0 = std::min(y0, g.rect.yMin());
            x1 = std::max(x1, g.rect.xMax());
            y1 = std::max(y1, g.rect.yMax());
        }
        return Rect{x0, y0, x1 - x0, y1 - y0};
    };
    Rect ul = bounds(TextAlign::UpperLeft), mc = bounds(TextAlign::MiddleCenter),
         lr = bounds(TextAlign::LowerRight);
    EXPECT_LT(ul.xMin(), 5.0f);
    // y grows upwards: text at the top of the 200-high box ends near 200, and text at the bottom
    // starts near 0.
    EXPECT_GT(ul.yMax(), 170.0f);
    EXPECT_NEAR(mc.center().x, 150.0f, 3.0f);
    EXPECT_NEAR(mc.center().y, 100.0f, 8.0f);
    EXPECT_GT(lr.xMax(), 295.0f);
    EXPECT_LT(lr.yMin(), 30.0f);
}

TEST(TextRendererTest, GlyphsPointAtInkInTheAtlas) {
    TextStyle s;
    s.fontSize = 48;
    TextLayout layout;
    Text().Layout("开", s, {100, 100}, layout);
    ASSERT_EQ(layout.glyphs.size(), 1u);
    const PlacedGlyph& g = layout.glyphs[0];
    const auto& page = Text().fonts().atlas().pages()[size_t(g.page)];
    int size = GlyphAtlas::kPageSize, ink = 0;
    // Texture coordinates are fractions of the page, so multiplying by the page size gives pixels.
    // Rows are stored one after another, which makes the index y * size + x.
    for (int y = int(g.v0 * size); y < int(g.v1 * size); ++y)
        for (int x = int(g.u0 * size); x < int(g.u1 * size); ++x)
            ink += page.pixels[size_t(y) * size + x] > 128;
    EXPECT_GT(ink, 100);
}

TEST(TextRendererTest, AFullAtlasStartsOverAndLayoutStillHoldsValidGlyphs) {
    FontLibrary fonts;
    // Opens the font file of the default renderer again in a separate library, so overflowing this
    // atlas leaves the shared one alone. An empty error text means success.
    ASSERT_EQ(fonts.LoadFile(TextRenderer::Default().fonts().fontPath(),
                             TextRenderer::Default().fonts().faceIndex()),
              "");
    TextRenderer text(fonts);
    TextStyle s;
    s.fontSize = 250;
    std::string many;
    // All 120 characters differ, so no glyph can be reused from the atlas.
    for (char32_t c = 0x4E00; c < 0x4E00 + 120; ++c) {
        // UTF-8 for the BMP characters used here (three bytes).
        many += char(0xE0 | (c >> 12));
        // For 0x4E00 the three bytes are E4, B8 and 80.
        many += char(0x80 | ((c >> 6) & 0x3F));
        many += char(0x80 | (c & 0x3F));
    }
    uint32_t before = fonts.atlas().generation();
    TextLayout layout;
    text.Layout(many, s, {100000, 1000}, layout);
    EXPECT_NE(fonts.atlas().generation(), before) << "120 huge glyphs overflow the pages";
    text.Layout("开始", s, {1000, 1000}, layout);
    ASSERT_EQ(layout.glyphs.size(), 2u);
    // A page index left over from before the restart could lie past the end of the page list.
    for (const PlacedGlyph& g : layout.glyphs) EXPECT_LT(size_t(g.page), fonts.atlas().pages().size());
}

TEST(TextRendererTest, NoChineseFontNamesThePackageToInstall) {
    // A fontconfig set-up that knows no fonts at all.
    testsupport::ScratchDir dir("ironlane-nofonts");
    const std::filesystem::path conf = dir.Write(
        "fonts.conf", "<?xml version=\"1.0\"?><fontconfig><dir>" + dir.path().string() + "</dir><cachedir>" +
                          (dir / "cache").string() + "</cachedir></fontconfig>");
    const char* old = std::getenv("FONTCONFIG_FILE");
    // Copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    {
        testsupport::LeakCheckPause pause;  // fontconfig's start-up leaks a little, see LeakSuppressions.cpp
        // The environment variable is read during initialisation, so fontconfig has to start again
        // after it changes.
        FcInitReinitialize();
    }
    FontLibrary fonts;
    std::string err = fonts.LoadSystemFont();
    // The environment and fontconfig's state belong to the whole process. They are put back before
    // the expectations, so later tests find the system fonts again.
    if (old)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    {
        testsupport::LeakCheckPause pause;
        FcInitReinitialize();
    }
    EXPECT_NE(err.find("fonts-noto-cjk"), std::string::npos) << err;
    EXPECT_FALSE(fonts.loaded());
    Vector2 size = TextRenderer(fonts).Measure("开始", TextStyle{});
    EXPECT_EQ(size.x, 0.0f);
}

TEST(TextRendererTest, CanvasTextFollowsRotatedCorners) {
    CanvasDrawList list;
    // The corners run lower left, upper left, upper right, lower right in the box's own frame.
    // From the first to the last is the 200-unit reading direction, here along y.
    CanvasText t;
    // A 200 × 60 box turned 90°: text runs up the screen.
    t.corners = {Vector2{300, 100}, Vector2{240, 100}, Vector2{240, 300}, Vector2{300, 300}};
    t.text = "得分 Score";
    t.style.fontSize = 30;
    // The runs are derived from the text and the style, so both must be set first.
    t.runs = TextRenderer::RunsOf(t.text, t.style);
    list.AddText(t);
    CanvasGeometry g;
    g.Build(list, &Text());
    ASSERT_FALSE(g.vertices().empty());
    // The box covers x 240 to 300 and y 100 to 300; one unit of slack is allowed on each side.
    for (const CanvasGpuVertex& v : g.vertices()) {
        EXPECT_GE(v.x, 239.0f);
        EXPECT_LE(v.x, 301.0f);
        EXPECT_GE(v.y, 99.0f);
        EXPECT_LE(v.y, 301.0f);
        EXPECT_EQ(v.mode, CanvasGpuVertex::kGlyph);
    }
}

}  // namespace
}  // namespace engine
