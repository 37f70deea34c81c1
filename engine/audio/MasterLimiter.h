#pragma once
#include <array>

namespace engine {

// A look-ahead peak limiter for the mixer's stereo output: it sees each frame kLookAhead frames
// before it leaves, so the gain glides down in time for a peak instead of the output flattening
// on full scale, then recovers slowly. The two channels share one gain, so the stereo picture
// holds. Nothing ever leaves above the ceiling; below it the sound passes untouched (late by
// the look-ahead, 1.3 ms).
class MasterLimiter {
public:
    static constexpr int kLookAhead = 64;      // frames at 48 kHz
    static constexpr float kCeiling = 0.891f;  // -1 dBFS
    static constexpr float kReleaseSeconds = 0.08f;

    explicit MasterLimiter(int sampleRate = 48000);

    // Limits `frames` interleaved stereo frames in place.
    void Process(float* stereo, int frames);
    // The gain applied to the last frame (1 when not limiting).
    float gain() const { return gain_; }

private:
    std::array<float, 2 * kLookAhead> delay_{};  // frames waiting to leave
    std::array<float, kLookAhead> needed_{};     // the gain each waiting frame needs
    int head_ = 0;
    float gain_ = 1.0f;
    float attack_, release_;
};

}  // namespace engine
