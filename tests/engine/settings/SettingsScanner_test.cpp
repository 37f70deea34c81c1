/*
 * Feeds whole, cut and malformed JSON text to the scanner and checks what it salvages: the integer
 * entries in file order, the keys it stepped over, and whether the object was read to its end.
 * Reading stops at the first damage, and the entries before it are kept.
 */
#include "engine/settings/SettingsScanner.h"

#include <gtest/gtest.h>

using engine::SettingsScanner;
using Values = std::vector<std::pair<std::string, int>>;

TEST(SettingsScanner, KeepsEntriesBeforeTheDamage) {
    struct Case {
        const char* text;
        Values values;
        bool complete;
    };
    const Case cases[] = {
        {R"({"a": 1, "b": 2, "c)", {{"a", 1}, {"b", 2}}, false},
        {R"({"a": 1, "b": 2, "c": 3)", {{"a", 1}, {"b", 2}}, false},  // "3" may have been "35"
        {"{\"a\": 1, \"b\": -2\n", {{"a", 1}, {"b", -2}}, false},
        {R"({"a": 1, "b": )", {{"a", 1}}, false},
        {R"({"a": 1, "b": x, "c": 3})", {{"a", 1}}, false},
        {R"({"a": 1 "b": 2})", {{"a", 1}}, false},
        {R"({"a")", {}, false},
        {"", {}, false},
        {"\x00\x00\x00", {}, false},
        {"[1, 2]", {}, false},
        {"\xEF\xBB\xBF{\"a\": 5}", {{"a", 5}}, true},
        {R"({ "sound" : 0 , "music":1 })", {{"sound", 0}, {"music", 1}}, true},
        {R"({})", {}, true},
    };
    for (const auto& c : cases) {
        const auto r = SettingsScanner::Scan(c.text);
        // The values are compared as an ordered list, so a change in the order of entries fails as
        // well.
        EXPECT_EQ(r.values, c.values) << c.text;
        EXPECT_EQ(r.complete, c.complete) << c.text;
    }
}

TEST(SettingsScanner, StepsOverValuesThatAreNotIntegers) {
    // 3000000000 is above the int maximum of 2147483647, and 1e3 is skipped for its form although
    // it equals 1000. The brackets inside strings must not end the nested values early.
    const auto r = SettingsScanner::Scan(
        R"({"f": 1.5, "s": "x}y", "o": {"n": [1, {"d": "]"}]}, "big": 3000000000, "t": true, "n": null, "ok": 7,)"
        R"( "e": 1e3, "cut": )");
    EXPECT_EQ(r.values, (Values{{"ok", 7}}));
    // "cut" has no value at all, so it is damage and appears in neither list.
    EXPECT_EQ(r.skipped, (std::vector<std::string>{"f", "s", "o", "big", "t", "n", "e"}));
    EXPECT_FALSE(r.complete);
}

TEST(SettingsScanner, DecodesEscapedKeys) {
    const auto r =
        SettingsScanner::Scan(R"({"\u97f3\u4e50": 1, "a\"b\\c": 2, "\ud83d\ude00": 3, "音效": 4})");
    // The pair d83d, de00 joins into one code point: 0x10000 + 0x3d * 0x400 + 0x200 = 0x1f600,
    // four bytes in UTF-8.
    EXPECT_EQ(r.values, (Values{{"音乐", 1}, {"a\"b\\c", 2}, {"\xF0\x9F\x98\x80", 3}, {"音效", 4}}));
    EXPECT_TRUE(r.complete);
    // A lone low surrogate is not text: the scan stops there.
    EXPECT_TRUE(SettingsScanner::Scan(R"({"a": 1, "\udc00": 2})").values == (Values{{"a", 1}}));
}
