#pragma once
#include <string>
#include <string_view>

namespace engine {

// Number texts as the game's platform prints floats. A float carries at most 7 significant
// digits: ToString rounds half up to 7 digits and drops trailing zeros ("6.5", "0.3333333"),
// switching to scientific form ("1.234568E+07", "1E-05") when the decimal exponent is >= 7
// or <= -5. Format applies a digit pattern to those same 7 digits, rounding half away from
// zero a second time ("#0.0": 99.95 -> "100.0", 0.25 -> "0.3"); a zero result has no sign.
// Rounding is done on decimal digit strings, never in binary, so results match exactly.
class NumberFormat {
public:
    static std::string ToString(float value);

    // Pattern: optional literal text, then '#' and '0' digits with an optional '.', then
    // optional literal text. Before the point, each '0' is a digit always shown; after it,
    // '0' is a decimal always shown and '#' one shown only if not zero ("#0.0", "0", "0.00",
    // "0.0#"). No grouping, percent or sections. A pattern without digits gives ToString.
    static std::string Format(float value, std::string_view pattern);
};

}  // namespace engine
