#include "engine/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

MasterLimiter::MasterLimiter(int sampleRate) {
    needed_.fill(1.0f);
    // Down to a coming peak's gain within about a quarter of the look-ahead's time constant,
    // so it is reached (to within 2 %) before the peak leaves; back up over the release time.
    attack_ = 1.0f - std::exp(-4.0f / float(kLookAhead));
    release_ = 1.0f - std::exp(-1.0f / (kReleaseSeconds * float(std::max(sampleRate, 1))));
}

void MasterLimiter::Process(float* stereo, int frames) {
    for (int i = 0; i < frames; ++i) {
        float& l = stereo[2 * i];
        float& r = stereo[2 * i + 1];
        // Swap the new frame in for the oldest one, which leaves now.
        const float outL = delay_[2 * head_], outR = delay_[2 * head_ + 1];
        const float outNeeded = needed_[head_];
        const float peak = std::max(std::abs(l), std::abs(r));
        delay_[2 * head_] = l;
        delay_[2 * head_ + 1] = r;
        needed_[head_] = peak > kCeiling ? kCeiling / peak : 1.0f;
        head_ = (head_ + 1) % kLookAhead;

        const float target = std::min(*std::min_element(needed_.begin(), needed_.end()), outNeeded);
        gain_ += (target - gain_) * (target < gain_ ? attack_ : release_);
        // What the glide has not caught up with yet (a peak out of silence) is held to the
        // ceiling all the same.
        gain_ = std::min(gain_, outNeeded);
        l = outL * gain_;
        r = outR * gain_;
    }
}

}  // namespace engine
