#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/LowPassBiquad.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/audio/MixerState.h"

namespace engine {

// The software mixer: float stereo at 48 kHz. The main thread hands over a snapshot once per
// frame with Submit(); the audio thread calls Render() for every buffer and touches nothing
// but that snapshot. A voice keeps its own play head, resampling by linear interpolation,
// and its own low-pass history while its id stays in the snapshots. The sum goes out through a
// look-ahead limiter, so loud moments (a machine-gun burst over an explosion) are turned down
// smoothly instead of clipping.
class SoundMixer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr float kSilenceDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;
    // How far (in seconds) the audio thread's play head may wander from the main thread's
    // before it jumps to it; small differences are buffer latency and are left alone.
    static constexpr double kResyncSeconds = 0.1;

    SoundMixer();

    // Linear gain of a level in dB; -80 dB and below give exactly 0.
    static float DbToGain(float db);

    // Main thread: the voices and group levels for the buffers that follow.
    void Submit(const MixerState& state);
    // Audio thread: writes `frames` interleaved stereo frames (overwriting `out`).
    void Render(float* out, int frames);

    // Where the audio thread last left a voice; false if the voice is unknown to it.
    bool ReportedPosition(uint64_t id, double* frames, bool* finished = nullptr) const;
    // Total frames rendered so far.
    int64_t renderedFrames() const;

private:
    struct Voice {
        size_t index = 0;  // into current_.voices
        uint64_t id = 0;
        double position = 0.0;
        bool finished = false;
        LowPassBiquad filter;
    };
    struct Report {
        uint64_t id;
        double position;
        bool finished;
    };

    void AdoptPending();
    void MixVoice(Voice& v, float* out, int frames);
    float GroupGain(int group) const;

    mutable std::mutex mutex_;  // guards pending_, hasPending_, reports_, rendered_
    MixerState pending_;
    bool hasPending_ = false;
    std::vector<Report> reports_;
    int64_t rendered_ = 0;
    MixerState spare_;  // the submitting thread's: the next snapshot is copied into it

    // Audio thread only.
    MixerState current_;
    std::vector<Voice> voices_;
    std::vector<Voice> adopted_;
    std::vector<float> groupGain_;
    MasterLimiter limiter_{kSampleRate};
};

}  // namespace engine
