/*
 * Filters sound one sample at a time: Set turns a type, cutoff and q into five coefficients, and
 * Process applies them to the new input plus the last two inputs and outputs. The memory belongs
 * to one signal, so each voice needs its own filter.
 */
#include "tools/mediagen/Biquad.h"

#include <algorithm>
#include <cmath>

#include "tools/mediagen/Synth.h"

namespace ironlane::mediagen {

Biquad::Biquad(Type type, float frequency, float q) : type_(type), q_(q) {
    Set(frequency, q);
}

void Biquad::Set(float frequency, float q) {
    q_ = q;
    // Keeps the cutoff above zero and below half the sample rate, where the formulas break down.
    const float f = std::clamp(frequency, 10.0f, Synth::kRate * 0.45f);
    const float w = 2.0f * 3.14159265f * f / Synth::kRate;
    const float cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    float b0 = 0, b1 = 0, b2 = 0;
    switch (type_) {
        case Type::LowPass:
            b0 = (1 - cw) / 2;
            b1 = 1 - cw;
            b2 = (1 - cw) / 2;
            break;
        case Type::HighPass:
            b0 = (1 + cw) / 2;
            b1 = -(1 + cw);
            b2 = (1 + cw) / 2;
            break;
        case Type::BandPass:
            b0 = alpha;
            b1 = 0;
            b2 = -alpha;
            break;
    }
    // Dividing by a0 here spares Process a division per sample.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0f * cw / a0;
    a2_ = (1.0f - alpha) / a0;
}

float Biquad::Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older value moves first, or it would be overwritten.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

}  // namespace ironlane::mediagen
