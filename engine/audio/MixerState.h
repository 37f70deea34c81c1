#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// One playing sound as the main thread sees it at the end of a frame.
struct VoiceState {
    static constexpr float kNoFilter = 22000.0f;

    uint64_t id = 0;  // unique per start of a sound: a new id plays from `position`
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;  // playback rate, 1 = as recorded
    bool loop = false;
    int group = -1;              // mixer group index; -1 goes straight to the output
    float cutoffHz = kNoFilter;  // low-pass cutoff; 22000 Hz or above bypasses the filter
    double position = 0.0;       // play head in clip frames, as counted on the main thread
};

// Everything the audio thread needs for the next buffers: a snapshot, never a live object.
struct MixerState {
    std::vector<VoiceState> voices;
    std::vector<float> groupDb;  // level of each mixer group in dB; -80 dB and below is silence
};

}  // namespace engine
