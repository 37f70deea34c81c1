/*
 * Checks UTF-8 decoding and encoding against each other and against malformed input, then the
 * width estimate that builds on code points. Decode runs Utf8::Next over a whole string, and the
 * append test reads its output back the same way.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/CjkTable.h"
#include "engine/text/TextMeasurer.h"

using namespace engine;

namespace {

std::vector<uint32_t> Decode(std::string_view s) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        const size_t before = i;
        out.push_back(Utf8::Next(s, i));
        // Next moves i forward itself. A call that left it in place would loop for ever, so that
        // is reported and ends the loop.
        if (i <= before) {
            ADD_FAILURE() << "no progress at byte " << before;
            break;
        }
    }
    return out;
}

constexpr uint32_t R = Utf8::kReplacement;

}  // namespace

TEST(Utf8, DecodesWellFormedTextAndReplacesEveryBrokenSequence) {
    // A cut sequence such as E5 87 is a valid beginning and becomes one replacement. In C0 AF,
    // overlong forms, surrogates and values past the limit no valid beginning exists, so each byte
    // gets its own.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<uint32_t> codepoints;
    } cases[] = {
        {"ascii, 2, 3 and 4 bytes", "a\xC3\xA9\xE5\x87\xBB\xF0\x9F\x98\x80", {'a', 0xE9, 0x51FB, 0x1F600}},
        {"lone continuation", "\x80x", {R, 'x'}},
        {"byte FF", "\xFF", {R}},
        {"cut at the end", "\xE5\x87", {R}},
        {"cut before ascii", "\xC3(", {R, '('}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"overlong 3-byte", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"highest scalar", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.codepoints) << c.name;
}

TEST(Utf8, AppendWritesWhatNextReadsBack) {
    std::string s;
    // The last two values are a surrogate and one past 0x10FFFF; neither can be encoded, so both
    // read back as the replacement.
    for (uint32_t cp : {0x41u, 0xE9u, 0x51FBu, 0x1F600u, 0xD800u, 0x110000u}) Utf8::Append(s, cp);
    EXPECT_EQ(Decode(s), (std::vector<uint32_t>{0x41, 0xE9, 0x51FB, 0x1F600, R, R}));
}

TEST(TextMeasurer, WideCharactersTakeAFullEmAndOthersAFixedShare) {
    EXPECT_TRUE(CjkTable::IsWide(0x51FB));  // 击
    EXPECT_TRUE(CjkTable::IsWide(0xFF01));  // full-width !
    EXPECT_TRUE(CjkTable::IsWide(0xAC00));  // Hangul
    EXPECT_FALSE(CjkTable::IsWide('A'));
    EXPECT_FALSE(CjkTable::IsWide(0xFF61));  // half-width katakana punctuation
    // Two narrow characters take 6 each and the wide one 10, which makes 22.
    EXPECT_FLOAT_EQ(TextMeasurer::LineWidth("ab击", 10), 0.6f * 10 * 2 + 10);
    // A broken byte is one replacement character, not a wide one and not skipped.
    EXPECT_FLOAT_EQ(TextMeasurer::LineWidth("\xE5\x87", 10), 6.0f);

    // This makes three lines: "ab", an empty one and "c". The width is the widest line, 2 * 6 or 1
    // * 12, and the empty line still adds its height of 10.
    std::vector<RichTextRun> runs{{"ab\n", 10}, {"\n", 10}, {"c", 20}};
    TextMeasurer::Extent e = TextMeasurer::Measure(runs, 10, 1.5f);
    EXPECT_FLOAT_EQ(e.width, 12.0f);
    EXPECT_FLOAT_EQ(e.height, (10 + 10 + 20) * 1.5f);
    EXPECT_FLOAT_EQ(TextMeasurer::Measure({}, 10, 1).height, 0.0f);
}
