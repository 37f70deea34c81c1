#include "engine/audio/LowPassBiquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void LowPassBiquad::SetCutoff(float cutoffHz, float sampleRate) {
    if (cutoffHz == cutoff_ && sampleRate == rate_) return;
    cutoff_ = cutoffHz;
    rate_ = sampleRate;
    // Also bypass when the cutoff reaches the Nyquist limit of the output rate.
    bypass_ = !(cutoffHz < kMaxCutoff) || !(cutoffHz < sampleRate * 0.5f);
    if (bypass_) return;
    const double f = std::max(static_cast<double>(cutoffHz), static_cast<double>(kMinCutoff));
    const double w0 = 2.0 * std::numbers::pi * f / sampleRate;
    const double cosw = std::cos(w0);
    const double alpha = std::sin(w0) / std::numbers::sqrt2;  // sin w0 / (2 Q) with Q = 1 / sqrt 2
    const double a0 = 1.0 + alpha;
    b0_ = (1.0 - cosw) / 2.0 / a0;
    b1_ = (1.0 - cosw) / a0;
    b2_ = b0_;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
}

void LowPassBiquad::Reset() {
    for (int c = 0; c < 2; ++c) x1_[c] = x2_[c] = y1_[c] = y2_[c] = 0.0;
}

}  // namespace engine
