#include "engine/text/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A run as the tables write it: text, size, colour.
struct Want {
    std::string text;
    float size;
    Color color = Color::white();
};

const Color kBase{1, 1, 1, 0.5f};  // a half-faded white text
const Color kRed{1, 0, 0, 0.5f};   // red as a tag draws it on that text

void ExpectRuns(const char* markup, const std::vector<Want>& want) {
    SCOPED_TRACE(markup);
    std::vector<RichTextRun> got = RichText::Parse(markup, 32, kBase);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].text, want[i].text) << i;
        EXPECT_FLOAT_EQ(got[i].size, want[i].size) << i;
        EXPECT_EQ(got[i].color, want[i].color) << i;
    }
}

}  // namespace

TEST(RichText, SplitsWellFormedMarkupIntoRuns) {
    struct Case {
        const char* markup;
        std::vector<Want> runs;
    } cases[] = {
        {"plain", {{"plain", 32, kBase}}},
        // The kill hint's own form: three spaces, then the points at 42.
        {"Tank   <size=42>+30</size>", {{"Tank   ", 32, kBase}, {"+30", 42, kBase}}},
        {"<size=80>a<size=20>b</size>c</size>d",
         {{"a", 80, kBase}, {"b", 20, kBase}, {"c", 80, kBase}, {"d", 32, kBase}}},
        {"<size=4.5e1>x", {{"x", 45, kBase}}},
        {"<size=50>open to the end", {{"open to the end", 50, kBase}}},
        {"两行\n<size=30>文字</size>", {{"两行\n", 32, kBase}, {"文字", 30, kBase}}},
        {"<color=red>r</color>w", {{"r", 32, kRed}, {"w", 32, kBase}}},
        {"<color=\"#FF0000\">r", {{"r", 32, kRed}}},
        {"<color=orange>o", {{"o", 32, Color{1, 0.65f, 0, 0.5f}}}},
        // A hex alpha is multiplied by the text's own.
        {"<color=#FF000080>r", {{"r", 32, Color{1, 0, 0, 0.5f * 128 / 255.0f}}}},
        {"<<size=42>x", {{"<", 32, kBase}, {"x", 42, kBase}}},
        {"a\r\nb", {{"a\nb", 32, kBase}}},
    };
    for (const Case& c : cases) ExpectRuns(c.markup, c.runs);
    std::vector<RichTextRun> styled = RichText::Parse("<b>b<i>bi</i></b>", 10, Color::white());
    ASSERT_EQ(styled.size(), 2u);
    EXPECT_TRUE(styled[0].bold && !styled[0].italic);
    EXPECT_TRUE(styled[1].bold && styled[1].italic);
    EXPECT_EQ(RichText::Strip("<size=60>99</size> kills"), "99 kills");
}

// Malformed and edge markup, each decided once for every text of the game: what is not a tag
// that applies stays visible as text, nothing is silently swallowed, and no size that the font
// cannot draw (zero, negative, infinite, not a number) gets through.
TEST(RichText, MalformedMarkupStaysTextAndNeverYieldsAnUnusableSize) {
    struct Case {
        const char* markup;
        std::vector<Want> runs;
    } cases[] = {
        {"1 < 2 > 0", {{"1 < 2 > 0", 32}}},
        {"a<b", {{"a<b", 32}}},
        {"<>x", {{"<>x", 32}}},
        {"<u>x</u>", {{"<u>x</u>", 32}}},
        {"<SIZE=42>x", {{"<SIZE=42>x", 32}}},
        {"< size=42>x", {{"< size=42>x", 32}}},
        {"<size=42 >x", {{"<size=42 >x", 32}}},
        {"<size=>x", {{"<size=>x", 32}}},
        {"<size=abc>x", {{"<size=abc>x", 32}}},
        {"<size=-5>x", {{"<size=-5>x", 32}}},
        {"<size=0>x</size>", {{"<size=0>x</size>", 32}}},
        {"<size=nan>x", {{"<size=nan>x", 32}}},
        {"<size=1e40>x", {{"<size=1e40>x", 32}}},
        {"<color=#GG0000>x", {{"<color=#GG0000>x", 32}}},
        {"<color=#ff00>x", {{"<color=#ff00>x", 32}}},
        // Closing tags with none of their kind open are text.
        {"a</size>b", {{"a</size>b", 32}}},
        {"</b>x", {{"</b>x", 32}}},
        {"<i>x</b>y", {{"x</b>y", 32}}},
        {"<color=red>x</color></color>y", {{"x", 32, kRed}, {"</color>y", 32}}},
        {"<size=42>x</size >y", {{"x</size >y", 42}}},
        // A closing tag ends the innermost open tag of its kind, even across another kind.
        {"<size=42><color=red>x</size>y</color>z", {{"x", 42, kRed}, {"y", 32, kRed}, {"z", 32}}},
    };
    for (Case& c : cases) {
        for (Want& r : c.runs)
            if (r.color == Color::white()) r.color = kBase;
        ExpectRuns(c.markup, c.runs);
    }
}

TEST(RichText, PlainKeepsTheMarkupAsText) {
    std::vector<RichTextRun> runs = RichText::Plain("<size=42>+3</size>\r\n", 20, Color::red());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "<size=42>+3</size>\n");
    EXPECT_FLOAT_EQ(runs[0].size, 20.0f);
    EXPECT_TRUE(RichText::Plain("", 20, Color::red()).empty());
}
