#include "engine/core/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

constexpr int kFloatDigits = 7;

// The digits of a decimal, in fixed storage: a float needs 17 at most (and one more when rounding
// carries), and number texts are made every frame (the HUD, the aim log line).
class Digits {
public:
    bool empty() const { return size_ == 0; }
    int size() const { return size_; }
    char back() const { return d_[size_ - 1]; }
    char& operator[](int i) { return d_[i]; }
    char operator[](int i) const { return d_[i]; }
    void push_back(char c) {
        if (size_ < kCapacity) d_[size_++] = c;
    }
    void pop_back() { --size_; }
    void clear() { size_ = 0; }
    void resize(int n) { size_ = n; }
    void push_front(char c) {
        if (size_ == kCapacity) --size_;
        for (int i = size_; i > 0; --i) d_[i] = d_[i - 1];
        d_[0] = c;
        ++size_;
    }
    // Digits [from, from + count) (count clipped to the end).
    std::string_view view(int from = 0, int count = kCapacity) const {
        if (from >= size_) return {};
        return {d_ + from, static_cast<std::size_t>(std::min(count, size_ - from))};
    }

private:
    static constexpr int kCapacity = 24;
    char d_[kCapacity] = {};
    int size_ = 0;
};

// A decimal magnitude: value = 0.d1 d2 d3 ... x 10^point. No digits means zero.
struct Decimal {
    bool negative = false;
    Digits digits;
    int point = 0;
    bool zero() const { return digits.empty(); }
};

void DropTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    if (d.digits.empty()) d.point = 0;
}

// Keeps the first `keep` digits, rounding half up on the magnitude.
void RoundHalfUp(Decimal& d, int keep) {
    if (keep >= d.digits.size()) return;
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
            d.digits.push_front('1');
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
    for (int i = 0; i < 16; ++i) d.digits.push_back(buf[2 + i]);
    d.point = std::atoi(buf + 19) + 1;
    RoundHalfUp(d, kFloatDigits);
    return d;
}

std::string NonFinite(float value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

std::string NumberFormat::ToString(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    const Decimal d = SevenDigits(value);
    if (d.zero()) return "0";
    std::string out = d.negative ? "-" : "";
    const int exponent = d.point - 1;
    const int size = d.digits.size();
    if (exponent >= kFloatDigits || exponent <= -5) {
        out += d.digits[0];
        if (size > 1) out.append(".").append(d.digits.view(1));
        char exp[32];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out.append(exp);
    }
    if (d.point <= 0)
        return out.append("0.").append(static_cast<std::size_t>(-d.point), '0').append(d.digits.view());
    if (d.point >= size)
        return out.append(d.digits.view()).append(static_cast<std::size_t>(d.point - size), '0');
    return out.append(d.digits.view(0, d.point)).append(".").append(d.digits.view(d.point));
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
    const int size = d.digits.size();
    // The whole part: its digits, the zeros up to the point, and the leading zeros the pattern asks for.
    const int wholeDigits = d.point > 0 ? std::min(d.point, size) : 0;
    const int wholeZeros = d.point > 0 ? std::max(0, d.point - size) : 0;
    const int leadingZeros = std::max(0, minInt - (wholeDigits + wholeZeros));
    // The decimals shown: up to maxFrac, trailing zeros dropped down to minFrac.
    int fracShown = maxFrac;
    auto fracDigit = [&](int i) {
        const int at = d.point + i;
        return at >= 0 && at < size ? d.digits[at] : '0';
    };
    while (fracShown > minFrac && fracDigit(fracShown - 1) == '0') --fracShown;

    std::string out = d.negative && !d.zero() ? "-" : "";
    out.append(prefix);
    out.append(static_cast<std::size_t>(leadingZeros), '0');
    out.append(d.digits.view(0, wholeDigits));
    out.append(static_cast<std::size_t>(wholeZeros), '0');
    if (fracShown > 0) {
        out += '.';
        for (int i = 0; i < fracShown; ++i) out += fracDigit(i);
    }
    out.append(suffix);
    return out;
}

}  // namespace engine
