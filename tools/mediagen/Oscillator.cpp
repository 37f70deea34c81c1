/*
 * Generates waveforms from a phase counted in cycles, so 0 to 1 is one period whatever the pitch.
 * Next reads the wave at the current phase, softens its jumps with Blep, then advances by
 * frequency over sample rate. Frequency may change on every call without a click, because the
 * phase carries on.
 */
#include "tools/mediagen/Oscillator.h"

#include <cmath>

#include "tools/mediagen/Synth.h"

namespace ironlane::mediagen {
namespace {

// The polyBLEP correction that rounds off a jump at phase 0 over one sample on each side.
float Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

}  // namespace

Oscillator::Oscillator(Wave wave, float pulseWidth, float phase)
    : wave_(wave), width_(pulseWidth), phase_(phase) {}

float Oscillator::Next(float frequency) {
    const double dt = frequency / static_cast<double>(Synth::kRate);
    const double t = phase_;
    float v = 0.0f;
    switch (wave_) {
        case Wave::Sine:
            v = static_cast<float>(std::sin(2.0 * 3.14159265358979 * t));
            break;
        case Wave::Saw:
            // The saw drops by 2 at the wrap, so the correction is subtracted: at phase 0, -1 -
            // (-1) = 0, the middle of the jump.
            v = static_cast<float>(2.0 * t - 1.0) - Blep(t, dt);
            break;
        case Wave::Square:
        case Wave::Triangle: {
            // Phase measured from the falling edge: with width 0.3, t = 0.3 gives 0 and t = 0.2
            // gives 0.9.
            double t2 = t + 1.0 - width_;
            t2 -= std::floor(t2);
            v = (t < width_ ? 1.0f : -1.0f) + Blep(t, dt) - Blep(t2, dt);
            if (wave_ == Wave::Triangle) {
                // A leaky integral of the square is a band-limited triangle.
                triangle_ = static_cast<float>(dt * 4.0) * v + (1.0f - static_cast<float>(dt)) * triangle_;
                v = triangle_;
            }
            break;
        }
    }
    phase_ += dt;
    phase_ -= std::floor(phase_);
    return v;
}

}  // namespace ironlane::mediagen
