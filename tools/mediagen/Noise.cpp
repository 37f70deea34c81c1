#include "tools/mediagen/Noise.h"

namespace ironlane::mediagen {

Noise::Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}

float Noise::Unit() {
    // xorshift32: tiny, fast and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 16777216.0f;
}

float Noise::White() {
    return Unit() * 2.0f - 1.0f;
}

float Noise::Pink() {
    // Three leaky integrators at spread rates: Paul Kellet's economy pink filter.
    const float w = White();
    pink_[0] = 0.99765f * pink_[0] + w * 0.0990460f;
    pink_[1] = 0.96300f * pink_[1] + w * 0.2965164f;
    pink_[2] = 0.57000f * pink_[2] + w * 1.0526913f;
    return (pink_[0] + pink_[1] + pink_[2] + w * 0.1848f) * 0.25f;
}

float Noise::Brown() {
    brown_ = 0.995f * brown_ + White() * 0.1f;
    return brown_;
}

}  // namespace ironlane::mediagen
