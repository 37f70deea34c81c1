#pragma once
#include <cstdint>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

// A seeded random generator whose draws are the same on every compiler and machine
// (xoshiro256** seeded through splitmix64; floats and ints made here, not by std
// distributions, whose results differ between standard libraries). The game draws
// everything from global(), seeded once from the command line or the clock, so a run can
// be replayed; tests make their own instances. Not thread-safe: draw from the game thread.
class Random {
public:
    explicit Random(std::uint64_t seed = 0);

    // The game's one generator.
    static Random& global();

    // Restarts the sequence; the same seed gives the same draws.
    void SetSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Raw 64 random bits.
    std::uint64_t NextUInt64();
    // A float in [0, 1], both ends included.
    float value();
    // A float in [a, b], both ends included (a > b is allowed and draws from [b, a]).
    float Range(float a, float b);
    // A whole number from a to b, both ends included, unbiased (a > b is allowed).
    int RangeInclusive(int a, int b);
    // A point in (or on) the unit disc / ball, uniform over its area / volume.
    Vector2 insideUnitCircle();
    Vector3 insideUnitSphere();
    // A direction of length 1, uniform over the sphere.
    Vector3 onUnitSphere();

private:
    std::uint64_t seed_ = 0;
    std::uint64_t s_[4] = {};
};

}  // namespace engine
