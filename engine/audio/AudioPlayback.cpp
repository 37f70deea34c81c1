/*
 * Keeps a play head that runs on elapsed time alone, in clip frames, so playback ends without any
 * word from the device.
 */
#include "engine/audio/AudioPlayback.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

namespace engine {

namespace {
// Counts from 1, so the id 0 means never started.
std::atomic<uint64_t> nextVoiceId{1};
}

void AudioPlayback::Start(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    position_ = 0.0;
    voiceId_ = nextVoiceId.fetch_add(1, std::memory_order_relaxed);
    playing_ = clip_ && clip_->frames() > 0;
    fresh_ = true;
}

double AudioPlayback::time() const {
    return clip_ ? position_ / clip_->sampleRate() : 0.0;
}

void AudioPlayback::Advance(double realSeconds) {
    if (!playing_) return;
    if (fresh_) {
        fresh_ = false;
        return;
    }
    const double length = static_cast<double>(clip_->frames());
    position_ += std::max(0.0, realSeconds) * std::max(0.0f, pitch) * clip_->sampleRate();
    if (position_ < length) return;
    // Wrapping keeps the overshoot: frame 105 of a 100-frame loop continues at 5.
    if (loop)
        position_ = std::fmod(position_, length);
    else
        playing_ = false;
}

}  // namespace engine
