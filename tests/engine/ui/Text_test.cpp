/*
 * Checks how marked-up text is cut into runs, and how large a Text component wants to be. The
 * first test feeds strings straight to RichText::Parse and Strip and needs no scene. The second
 * hangs a Text on a rectangle of a UiScene and works the expected sizes out by hand: 0.6 of the
 * font size for a Latin character, the whole font size for a full-width one.
 */
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/text/RichText.h"

using namespace engine;

TEST(RichText, SplitsIntoRunsBySizeAndColour) {
    struct Case {
        const char* text;
        std::vector<std::pair<std::string, float>> runs;  // text, size
    } cases[] = {
        {"plain", {{"plain", 40}}},
        {"Score<size=60>123</size>!", {{"Score", 40}, {"123", 60}, {"!", 40}}},
        {"<size=80>a<size=20>b</size>c</size>", {{"a", 80}, {"b", 20}, {"c", 80}}},
        {"<size=50>open to the end", {{"open to the end", 50}}},
        // Not markup: stays as text.
        {"1 < 2 > 0", {{"1 < 2 > 0", 40}}},
        {"<size=x>y", {{"<size=x>y", 40}}},
        {"a</size>b", {{"a</size>b", 40}}},
        {"<u>x</u>", {{"<u>x</u>", 40}}},
        {"两行\n<size=30>文字</size>", {{"两行\n", 40}, {"文字", 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto runs = RichText::Parse(c.text, 40, Color::white());
        // The loop below indexes both lists by the parsed count, so a mismatch has to end the test
        // here.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].first);
            EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].second);
        }
    }
    auto coloured = RichText::Parse("<color=#FF000080>r</color><b>b</b>", 10, Color::white());
    ASSERT_EQ(coloured.size(), 2u);
    // Hex 80 is 128, so the alpha is 128/255 and not exactly 0.5.
    EXPECT_EQ(coloured[0].color, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_TRUE(coloured[1].bold);
    // The closing colour tag brings back the default passed to Parse.
    EXPECT_EQ(coloured[1].color, Color::white());
    EXPECT_EQ(RichText::Strip("<size=60>99</size> kills"), "99 kills");
}

TEST(Text, PreferredWidthUsesTheMeasurer) {
    uitest::UiScene ui;
    Text* t = ui.Rect("t", {0, 0}, {100, 100})->gameObject()->AddComponent<Text>();
    t->SetFontSize(50);
    t->SetText("ab<size=100>c</size>");
    // Two characters at 50 give 60 and one at 100 gives 60, so 120 together.
    EXPECT_FLOAT_EQ(t->preferredWidth(), 0.6f * 50 * 2 + 0.6f * 100);
    t->SetText("击毁\nOK");  // the wider line counts: two full-width characters
    EXPECT_FLOAT_EQ(t->preferredWidth(), 100.0f);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 100.0f);
    t->SetRichText(false);
    t->SetText("<size=100>c</size>");
    // With markup off the tags are measured too: 10 + 1 + 7 = 18 characters of 30 each, 540.
    EXPECT_FLOAT_EQ(t->preferredWidth(), 0.6f * 50 * 18);

    // The same fixed rule headless and in the window: layout does not depend on the font.
    t->SetText("abc");
    EXPECT_FLOAT_EQ(t->preferredWidth(), 90.0f);
}
