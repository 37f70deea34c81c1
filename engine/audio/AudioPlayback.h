#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerState.h"

namespace engine {

class AudioSource;

// The main thread's side of one sound player: its settings and its play head. The play head
// moves with real time × pitch (time scale has no say), so a one-shot ends at the same frame
// whether or not a device is rendering: that is what isPlaying reports.
class AudioPlayback {
public:
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    std::string output;  // mixer name ("sfx") or resource path ("AUMixer/sfx"); empty = none
    float cutoffHz = VoiceState::kNoFilter;

    // Plays `clip` from its start (restarting if already playing) under a fresh voice id.
    void Start(std::shared_ptr<const AudioClip> clip);
    void Stop() { playing_ = false; }
    bool playing() const { return playing_; }
    // Play head in clip frames and in seconds of the clip.
    double position() const { return position_; }
    double time() const;
    uint64_t voiceId() const { return voiceId_; }
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

    // Moves the play head on by `realSeconds` of real time. A sound started since the last
    // call does not move yet, so the audio thread gets it from its very first sample.
    void Advance(double realSeconds);

    // The component that owns this playback, if any (it refreshes the settings before a mix).
    AudioSource* owner = nullptr;
    // Mixer group resolved from `output`, cached by the audio system.
    std::string resolvedOutput;
    uint64_t resolvedGeneration = 0;
    int group = -1;

private:
    std::shared_ptr<const AudioClip> clip_;
    double position_ = 0.0;
    uint64_t voiceId_ = 0;
    bool playing_ = false;
    bool fresh_ = false;
};

}  // namespace engine
