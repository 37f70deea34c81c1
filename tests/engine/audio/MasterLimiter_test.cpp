// The master limiter: nothing leaves above its ceiling, loud passages are turned down smoothly
// rather than flattened, and quiet sound passes untouched.
#include "engine/audio/MasterLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using engine::MasterLimiter;

namespace {

constexpr int kRate = 48000;
constexpr size_t kLate = MasterLimiter::kLookAhead;

// Stereo frames of a sine whose amplitude follows `amplitude(t)`.
template <class F>
std::vector<float> Tone(double hz, int frames, F&& amplitude) {
    std::vector<float> s(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        const float v = float(amplitude(t) * std::sin(2 * std::numbers::pi * hz * t));
        s[2 * size_t(i)] = v;
        s[2 * size_t(i) + 1] = -0.5f * v;
    }
    return s;
}

std::vector<float> Limit(std::vector<float> s, int block = 480) {
    MasterLimiter limiter(kRate);
    const int frames = int(s.size() / 2);
    for (int done = 0; done < frames; done += block)
        limiter.Process(s.data() + size_t(done) * 2, std::min(block, frames - done));
    return s;
}

float Peak(const std::vector<float>& s, size_t fromFrame = 0) {
    float p = 0;
    for (size_t i = 2 * fromFrame; i < s.size(); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

TEST(MasterLimiterTest, NothingLeavesAboveTheCeilingHoweverLoud) {
    struct Case {
        const char* what;
        double hz;
        double amplitude;
    } cases[] = {{"just over", 220, 1.0}, {"a burst 4x full scale", 1500, 4.0}, {"a low thump", 45, 2.5}};
    for (const Case& c : cases) {
        // Silence, then the loud tone out of nowhere (the hardest case for the glide), then silence.
        auto in = Tone(c.hz, kRate, [&](double t) { return t > 0.25 && t < 0.75 ? c.amplitude : 0.0; });
        auto out = Limit(in);
        EXPECT_LE(Peak(out), MasterLimiter::kCeiling + 1e-6f) << c.what;
        // Turned down, not silenced: it still reaches close to the ceiling.
        EXPECT_GT(Peak(out), 0.8f * MasterLimiter::kCeiling) << c.what;
    }
    // Square-edged clicks from a pile-up of shots.
    std::vector<float> clicks(size_t(kRate) * 2, 0.0f);
    for (size_t f = 1000; f < size_t(kRate); f += 997)
        for (size_t k = 0; k < 40; ++k)
            clicks[2 * (f + k)] = clicks[2 * (f + k) + 1] = (k % 2 ? -3.0f : 3.0f);
    EXPECT_LE(Peak(Limit(clicks)), MasterLimiter::kCeiling + 1e-6f);
}

TEST(MasterLimiterTest, ALoudToneComesOutAScaledToneNotFlattened) {
    auto in = Tone(440, kRate, [](double) { return 2.0; });
    auto out = Limit(in);
    // Past the first moments the gain has settled: every sample is the input's (kLate frames
    // earlier) times one steady gain, so the wave keeps its shape. A hard clamp would leave
    // long runs on the ceiling instead.
    const size_t from = kRate / 4;
    double lo = 1e9, hi = 0;
    int onCeiling = 0;
    for (size_t f = from; f < size_t(kRate); ++f) {
        const float x = in[2 * (f - kLate)], y = out[2 * f];
        if (std::abs(x) > 0.2f) {
            lo = std::min(lo, double(y / x));
            hi = std::max(hi, double(y / x));
        }
        onCeiling += std::abs(y) > MasterLimiter::kCeiling - 1e-4f;
    }
    EXPECT_NEAR(lo, MasterLimiter::kCeiling / 2.0, 0.01);
    EXPECT_LT(hi - lo, 0.005);
    const int peaks = 2 * 440 * 3 / 4;  // crests and troughs in the 0.75 s looked at
    EXPECT_LE(onCeiling, peaks);        // at most one sample a peak touches it
}

TEST(MasterLimiterTest, QuietSoundPassesUntouchedAndTheGainRecoversAfterAPeak) {
    auto quiet = Tone(330, kRate / 2, [](double) { return 0.5; });
    auto out = Limit(quiet);
    for (size_t i = 2 * kLate; i < out.size(); ++i) ASSERT_EQ(out[i], quiet[i - 2 * kLate]) << i;

    // A short loud moment, then quiet again: within a few release times the gain is back to 1.
    MasterLimiter limiter(kRate);
    auto loud = Tone(330, kRate / 10, [](double) { return 3.0; });
    limiter.Process(loud.data(), int(loud.size() / 2));
    EXPECT_LT(limiter.gain(), 0.35f);
    auto after = Tone(330, kRate / 2, [](double) { return 0.3; });
    limiter.Process(after.data(), int(after.size() / 2));
    EXPECT_GT(limiter.gain(), 0.99f);
}

}  // namespace
