#pragma once

namespace ironlane::mediagen {

// A second-order filter after the RBJ audio cookbook; the tuning may change every sample for sweeps.
class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass };

    Biquad(Type type, float frequency, float q = 0.7071f);

    // Retunes without clearing the filter's memory, so a sweep stays smooth.
    void Set(float frequency, float q);
    void SetFrequency(float frequency) { Set(frequency, q_); }
    float Process(float x);

private:
    Type type_;
    float q_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace ironlane::mediagen
