#include "engine/core/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

constexpr int kFloatDigits = 7;

// A decimal magnitude: value = 0.d1 d2 d3 ... x 10^point. No digits means zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;
    bool zero() const { return digits.empty(); }
};

void DropTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

// Keeps the first `keep` digits, rounding half up on the magnitude.
void RoundHalfUp(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    if (keep < 0) {
        d.digits.clear();
        d.point = 0;
        return;
    }
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    DropTrailingZeros(d);
}

// The float's value to 17 significant digits (exact enough to round correctly), then the
// 7 digits a float is shown with.
Decimal SevenDigits(float value) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0.0f) return d;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.16e", std::fabs(static_cast<double>(value)));
    d.digits.push_back(buf[0]);
    d.digits.append(buf + 2, 16);
    d.point = std::atoi(buf + 19) + 1;
    RoundHalfUp(d, kFloatDigits);
    return d;
}

std::string NonFinite(float value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

std::string Zeros(int n) {
    return n > 0 ? std::string(n, '0') : std::string();
}

}  // namespace

std::string NumberFormat::ToString(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    const Decimal d = SevenDigits(value);
    if (d.zero()) return "0";
    std::string out = d.negative ? "-" : "";
    const int exponent = d.point - 1;
    const int size = static_cast<int>(d.digits.size());
    if (exponent >= kFloatDigits || exponent <= -5) {
        out += d.digits[0];
        if (size > 1) out.append(".").append(d.digits, 1);
        char exp[32];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + exp;
    }
    if (d.point <= 0) return out.append("0.").append(Zeros(-d.point)).append(d.digits);
    if (d.point >= size) return out.append(d.digits).append(Zeros(d.point - size));
    return out.append(d.digits, 0, d.point).append(".").append(d.digits, d.point);
}

std::string NumberFormat::Format(float value, std::string_view pattern) {
    const std::size_t first = pattern.find_first_of("#0.");
    if (first == std::string_view::npos) return ToString(value);
    std::size_t last = pattern.find_first_not_of("#0.", first);
    if (last == std::string_view::npos) last = pattern.size();
    const std::string_view prefix = pattern.substr(0, first), suffix = pattern.substr(last);
    const std::string_view digits = pattern.substr(first, last - first);
    const std::size_t dot = digits.find('.');
    const std::string_view intPart = digits.substr(0, dot);
    const std::string_view fracPart =
        dot == std::string_view::npos ? std::string_view() : digits.substr(dot + 1);
    int minInt = 0, minFrac = 0, maxFrac = 0;
    for (char c : intPart) minInt += c == '0';
    for (std::size_t i = 0; i < fracPart.size(); ++i) {
        if (fracPart[i] == '.') continue;
        ++maxFrac;
        if (fracPart[i] == '0') minFrac = maxFrac;  // a '0' keeps every decimal before it
    }
    if (!std::isfinite(value)) return NonFinite(value);

    Decimal d = SevenDigits(value);
    RoundHalfUp(d, d.point + maxFrac);
    const int size = static_cast<int>(d.digits.size());
    std::string whole =
        d.point > 0 ? d.digits.substr(0, std::min(d.point, size)) + Zeros(d.point - size) : "";
    if (static_cast<int>(whole.size()) < minInt)
        whole = Zeros(minInt - static_cast<int>(whole.size())) + whole;
    std::string frac;
    for (int i = 0; i < maxFrac; ++i) {
        const int at = d.point + i;
        frac += at >= 0 && at < size ? d.digits[at] : '0';
    }
    while (static_cast<int>(frac.size()) > minFrac && frac.back() == '0') frac.pop_back();

    std::string out = d.negative && !d.zero() ? "-" : "";
    out.append(prefix);
    out += whole;
    if (!frac.empty()) out.append(".").append(frac);
    out.append(suffix);
    return out;
}

}  // namespace engine
