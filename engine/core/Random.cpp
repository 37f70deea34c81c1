#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// 24 bits fill a float's mantissa exactly, so every step of the grid is reachable.
constexpr std::uint64_t kUnitSteps = (1ull << 24) - 1;

}  // namespace

Random::Random(std::uint64_t seed) {
    SetSeed(seed);
}

Random& Random::global() {
    static Random instance;
    return instance;
}

void Random::SetSeed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    for (auto& word : s_) word = SplitMix64(x);
}

std::uint64_t Random::NextUInt64() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

float Random::value() {
    // Divide by 2^24 - 1 (not 2^24) so that 1 itself can come out.
    const std::uint64_t steps = NextUInt64() >> 40;
    return static_cast<float>(static_cast<double>(steps) / static_cast<double>(kUnitSteps));
}

float Random::Range(float a, float b) {
    const float t = value();
    if (t >= 1.0f) return b;
    // Separate statements so that no compiler fuses them into one multiply-add,
    // which would change the last bit on some machines.
    const float span = b - a;
    const float offset = span * t;
    const float v = a + offset;
    // a + (b - a) * t can land one ulp outside the range when b - a is rounded.
    const float lo = a < b ? a : b, hi = a < b ? b : a;
    return v < lo ? lo : (v > hi ? hi : v);
}

int Random::RangeInclusive(int a, int b) {
    if (a > b) {
        const int t = a;
        a = b;
        b = t;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a) + 1;
    // Rejection keeps every value equally likely: drop the top partial block of 2^64.
    const std::uint64_t limit = ~0ull - (~0ull % span + 1) % span;
    std::uint64_t r = NextUInt64();
    while (r > limit) r = NextUInt64();
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r % span));
}

Vector2 Random::insideUnitCircle() {
    for (;;) {
        const Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        const Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        const Vector3 p = insideUnitSphere();
        const float sq = p.sqrMagnitude();
        // Points too near the centre would lose precision when stretched to length 1.
        if (sq > 1e-4f) return p / std::sqrt(sq);
    }
}

}  // namespace engine
