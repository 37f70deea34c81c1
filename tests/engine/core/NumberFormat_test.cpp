/*
 * Pins down how a float becomes text, both through ToString and through Format with a pattern, by
 * comparing whole strings. One table sends each value through ToString and two common patterns,
 * and a second list gives each value a pattern of its own. The expected texts show decimal
 * rounding in two steps: first to seven significant digits, then to the places the pattern asks
 * for, with halves going away from zero. NaN and the infinities have fixed words instead of
 * digits.
 */
#include "engine/core/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::NumberFormat;

namespace {

struct Case {
    float value;
    // The rows mark where the exponent form starts: 1234567 and 0.0001 stay plain, while 1E+07 and
    // 1E-05 do not.
    const char* text;      // ToString
    const char* oneDigit;  // Format "#0.0"
    // Format stays out of exponent form even for large values: 12345678 keeps the seven digits
    // 1234568 and a zero fills the last place, giving 12345680.
    const char* whole;     // Format "0"
};

// 99.95f is 99.94999694...: the 7-digit step makes it 99.95 before the one-decimal rounding.
// 9999999.5f is stored as 10000000. 0.05f is 0.0500000007..., -0.04 rounds to a signless zero.
const Case kTable[] = {
    {0.25f, "0.25", "0.3", "0"},
    {62.5f, "62.5", "62.5", "63"},
    {99.95f, "99.95", "100.0", "100"},
    {-0.04f, "-0.04", "0.0", "0"},
    {1.0f / 3.0f, "0.3333333", "0.3", "0"},
    {2.0f / 3.0f, "0.6666667", "0.7", "1"},
    {7.0f, "7", "7.0", "7"},
    {6.5f, "6.5", "6.5", "7"},
    {-2.5f, "-2.5", "-2.5", "-3"},
    {12345678.0f, "1.234568E+07", "12345680.0", "12345680"},
    {0.0f, "0", "0.0", "0"},
    {-0.0f, "0", "0.0", "0"},
    {1e-5f, "1E-05", "0.0", "0"},
    {0.0001f, "0.0001", "0.0", "0"},
    {100.0f, "100", "100.0", "100"},
    {0.05f, "0.05", "0.1", "0"},
    {-0.05f, "-0.05", "-0.1", "0"},
    {1234567.0f, "1234567", "1234567.0", "1234567"},
    {9999999.5f, "1E+07", "10000000.0", "10000000"},
    {9999999.0f, "9999999", "9999999.0", "9999999"},
    {0.1f, "0.1", "0.1", "0"},
    {0.1f + 0.2f, "0.3", "0.3", "0"},
    {-1.5e-10f, "-1.5E-10", "0.0", "0"},
    {123456.7f, "123456.7", "123456.7", "123457"},
    {1.0e10f, "1E+10", "10000000000.0", "10000000000"},
    {std::numeric_limits<float>::max(), "3.402823E+38", "340282300000000000000000000000000000000.0",
     "340282300000000000000000000000000000000"},
    {std::numeric_limits<float>::denorm_min(), "1.401298E-45", "0.0", "0"},
};

}  // namespace

TEST(NumberFormat, TableOfFloats) {
    for (const auto& c : kTable) {
        // The streamed text names the failing row, since the three checks share one loop.
        EXPECT_EQ(NumberFormat::ToString(c.value), c.text) << c.text;
        EXPECT_EQ(NumberFormat::Format(c.value, "#0.0"), c.oneDigit) << c.text;
        EXPECT_EQ(NumberFormat::Format(c.value, "0"), c.whole) << c.text;
    }
}

TEST(NumberFormat, OtherPatterns) {
    struct PatternCase {
        float value;
        const char* pattern;
        const char* text;
    };
    // A '0' writes its digit even when it is a leading or trailing zero, so 5 with "000" gives
    // 005, while '#' drops it. Other characters are copied through, and a minus sign goes before
    // them: -12.34 with "x#0.0s" gives -x12.3s.
    const PatternCase cases[] = {
        {0.125f, "0.00", "0.13"},  // half away from zero on the decimal digits
        {-0.125f, "0.00", "-0.13"},
        {1.005f, "0.00", "1.01"},  // 1.00499999523...: the 7 digits are 1.005
        {3.5f, "#0", "4"},
        {0.5f, "#", "1"},
        {0.4f, "#", ""},  // '#' shows no digit for a zero
        {0.5f, "#.0", ".5"},
        {1.5f, "0.0#", "1.5"},
        {1.25f, "0.0#", "1.25"},
        {1.0f, "0.0#", "1.0"},
        {5.0f, "000", "005"},
        {12.34f, "x#0.0s", "x12.3s"},
        {-12.34f, "x#0.0s", "-x12.3s"},
        {2.5f, "plain", "2.5"},  // no digits in the pattern
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberFormat::Format(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

TEST(NumberFormat, NonFiniteValues) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(NumberFormat::ToString(std::nanf("")), "NaN");
    EXPECT_EQ(NumberFormat::ToString(inf), "Infinity");
    EXPECT_EQ(NumberFormat::ToString(-inf), "-Infinity");
    // The pattern has no effect on an infinity.
    EXPECT_EQ(NumberFormat::Format(-inf, "#0.0"), "-Infinity");
}
