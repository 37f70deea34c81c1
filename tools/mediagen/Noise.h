#pragma once
#include <cstdint>

namespace ironlane::mediagen {

// Seeded noise for sound design: the same seed always gives the same sound.
class Noise {
public:
    explicit Noise(std::uint32_t seed);

    // Uniform in [-1, 1].
    float White();
    // Roughly -3 dB per octave, for softer hiss and air.
    float Pink();
    // Roughly -6 dB per octave, for rumble; about the loudness of White().
    float Brown();
    // Uniform in [0, 1).
    float Unit();

private:
    std::uint32_t state_;
    float pink_[3] = {0, 0, 0};
    float brown_ = 0.0f;
};

}  // namespace ironlane::mediagen
