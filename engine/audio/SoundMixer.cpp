/*
 * Turns the main thread's snapshots into limited stereo buffers. Submit() parks a snapshot in
 * pending_; the next Render() swaps it into current_, matches its voices to the running ones by
 * id, adds each voice into the buffer, limits the sum and publishes the play heads for
 * ReportedPosition(). The mutex is held only for the swaps and the reports, so neither copying nor
 * mixing makes the other thread wait.
 */
#include "engine/audio/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Distance between two play heads, measured around the clip when it loops.
double HeadDistance(double a, double b, double length, bool loop) {
    double d = std::abs(a - b);
    // In a 1000-frame loop, heads at 990 and 10 are 980 apart directly but only 20 around the
    // seam, so a voice that has just wrapped does not look out of step.
    if (loop && length > 0) {
        d = std::fmod(d, length);
        d = std::min(d, length - d);
    }
    return d;
}

}  // namespace

SoundMixer::SoundMixer() {
    voices_.reserve(128);
    adopted_.reserve(128);
    reports_.reserve(128);
}

float SoundMixer::DbToGain(float db) {
    // The negated comparison sends NaN to silence too. Above that, -20 dB gives 0.1, and levels
    // over 20 dB are held to a gain of 10.
    if (!(db > kSilenceDb)) return 0.0f;
    return std::pow(10.0f, std::min(db, kMaxDb) / 20.0f);
}

void SoundMixer::Submit(const MixerState& state) {
    // Copied outside the lock into storage kept from frame to frame (the three snapshots trade
    // places, so a steady game copies without allocating); an old snapshot's clips are let go
    // here, on this thread.
    spare_.voices.assign(state.voices.begin(), state.voices.end());
    spare_.groupDb.assign(state.groupDb.begin(), state.groupDb.end());
    std::lock_guard<std::mutex> lock(mutex_);
    // If no buffer was rendered since the last call, the unread snapshot lands in spare_ and is
    // overwritten next time, so only the newest one is played.
    std::swap(pending_, spare_);
    hasPending_ = true;
}

bool SoundMixer::ReportedPosition(uint64_t id, double* frames, bool* finished) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Report& r : reports_) {
        if (r.id != id) continue;
        if (frames) *frames = r.position;
        if (finished) *finished = r.finished;
        return true;
    }
    return false;
}

int64_t SoundMixer::renderedFrames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rendered_;
}

void SoundMixer::AdoptPending() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without a new snapshot the voices play on from the current one, so buffers and game
        // frames need not line up.
        if (!hasPending_) return;
        // The previous snapshot goes back to pending_, so the main thread frees it, not us.
        std::swap(current_, pending_);
        hasPending_ = false;
    }
    adopted_.clear();
    for (size_t i = 0; i < current_.voices.size(); ++i) {
        const VoiceState& s = current_.voices[i];
        auto old = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == s.id; });
        if (old == voices_.end()) {
            Voice v;
            v.index = i;
            v.id = s.id;
            v.position = std::max(0.0, s.position);
            adopted_.push_back(v);
            continue;
        }
        Voice v = *old;
        // The same sound may sit at another place in the new snapshot, and MixVoice() reads its
        // settings through this index.
        v.index = i;
        const double rate = s.clip ? s.clip->sampleRate() : kSampleRate;
        const double length = s.clip ? static_cast<double>(s.clip->frames()) : 0.0;
        // For a 44100 Hz clip the heads may differ by 4410 frames before the voice jumps. A
        // finished voice is left alone and stays finished until its id leaves the snapshots.
        if (!v.finished && HeadDistance(v.position, s.position, length, s.loop) > kResyncSeconds * rate)
            v.position = std::max(0.0, s.position);
        adopted_.push_back(v);
    }
    std::swap(voices_, adopted_);

    groupGain_.resize(current_.groupDb.size());
    for (size_t g = 0; g < groupGain_.size(); ++g) groupGain_[g] = DbToGain(current_.groupDb[g]);
}

float SoundMixer::GroupGain(int group) const {
    // An index beyond the submitted levels plays at unity gain, just like -1.
    if (group < 0 || static_cast<size_t>(group) >= groupGain_.size()) return 1.0f;
    return groupGain_[static_cast<size_t>(group)];
}

void SoundMixer::Render(float* out, int frames) {
    if (frames <= 0) return;
    AdoptPending();
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    for (Voice& v : voices_) MixVoice(v, out, frames);
    limiter_.Process(out, frames);
    // The limiter keeps every number below full scale; this only stops a stray NaN or infinity.
    for (int i = 0; i < frames * kChannels; ++i)
        out[i] = std::isfinite(out[i]) ? std::clamp(out[i], -1.0f, 1.0f) : 0.0f;

    std::lock_guard<std::mutex> lock(mutex_);
    // The list is rebuilt for each buffer, so a voice dropped from the snapshot becomes unknown to
    // ReportedPosition().
    reports_.clear();
    for (const Voice& v : voices_) reports_.push_back({v.id, v.position, v.finished});
    rendered_ += frames;
}

void SoundMixer::MixVoice(Voice& v, float* out, int frames) {
    if (v.finished) return;
    const VoiceState& s = current_.voices[v.index];
    const AudioClip* clip = s.clip.get();
    if (!clip || clip->frames() == 0) {
        v.finished = true;
        return;
    }
    const int64_t n = clip->frames();
    const double length = static_cast<double>(n);
    // Clip frames per output frame: a 24000 Hz clip at pitch 1 moves by 0.5. A negative pitch
    // counts as 0 and holds the head still.
    const double step = std::max(0.0f, s.pitch) * static_cast<double>(clip->sampleRate()) / kSampleRate;
    const float gain = std::max(0.0f, s.volume) * GroupGain(s.group);

    // From here on the head must lie inside the clip, because the loop below reads the frame at i0
    // without a check.
    if (v.position >= length) {
        if (!s.loop) {
            v.finished = true;
            return;
        }
        v.position = std::fmod(v.position, length);
    }

    // A silent voice still moves on, so it is in the right place when it becomes audible.
    if (gain == 0.0f) {
        v.position += step * frames;
        if (v.position >= length) {
            if (s.loop)
                v.position = std::fmod(v.position, length);
            else
                v.finished = true;
        }
        return;
    }

    v.filter.SetCutoff(s.cutoffHz, static_cast<float>(kSampleRate));
    for (int i = 0; i < frames; ++i) {
        // Position 10.25 mixes three quarters of frame 10 with one quarter of frame 11; the last
        // frame of a loop blends into frame 0.
        const int64_t i0 = static_cast<int64_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(i0));
        int64_t i1 = i0 + 1;
        float l1 = 0.0f, r1 = 0.0f;  // past the end a one-shot fades to silence
        if (i1 >= n && s.loop) i1 = 0;
        if (i1 < n) {
            l1 = clip->Sample(i1, 0);
            r1 = clip->Sample(i1, 1);
        }
        const float l0 = clip->Sample(i0, 0), r0 = clip->Sample(i0, 1);
        float left = l0 + (l1 - l0) * frac;
        float right = r0 + (r1 - r0) * frac;
        v.filter.Process(left, right);
        out[2 * i] += gain * left;
        out[2 * i + 1] += gain * right;

        v.position += step;
        if (v.position >= length) {
            if (!s.loop) {
                v.finished = true;
                return;
            }
            v.position -= length;
            // One subtraction is enough unless a step is longer than the clip itself; then the
            // remainder brings the head back inside.
            if (v.position >= length) v.position = std::fmod(v.position, length);
        }
    }
}

}  // namespace engine
