#pragma once
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioPlayback.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class LowPassFilter;

// Plays one clip at a time. While it is on (enabled, object active) it is heard through the
// global AudioSystem; switching it on plays the clip if playOnAwake is set, switching it off
// stops it. isPlaying() turns false on the frame a one-shot passes its end, counted in real
// time × pitch (time scale does not slow sounds), with or without a sound card.
class AudioSource : public Behaviour {
    ENGINE_COMPONENT(AudioSource)
public:
    ~AudioSource() override;

    void Reflect(FieldVisitor& v) override;

    // The clip's resource path ("Sound/mg1"); loaded through the AudioSystem at Play().
    const std::string& clip() const { return clipPath_; }
    void SetClip(std::string resourcePath);
    // A clip made in code; it is played until another clip or path is set.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float volume() const { return playback_.volume; }
    void SetVolume(float v);  // 0 .. 1
    float pitch() const { return playback_.pitch; }
    void SetPitch(float p);  // playback rate, 0 .. 3
    bool loop() const { return playback_.loop; }
    void SetLoop(bool loop) { playback_.loop = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    // The mixer the sound goes through: its resource path ("AUMixer/sfx") or name ("sfx").
    const std::string& output() const { return playback_.output; }
    void SetOutput(std::string mixer) { playback_.output = std::move(mixer); }

    // Plays from the start (again, if already playing). A source that is switched off does not play.
    void Play();
    void Stop() { playback_.Stop(); }
    bool isPlaying() const { return playback_.playing(); }
    // Seconds into the clip.
    double time() const { return playback_.time(); }

    void OnEnable() override;
    void OnDisable() override;

    // Refreshes what the mixer needs from the object (the low-pass filter beside this source).
    void SyncPlayback();

private:
    void Register();

    AudioPlayback playback_;
    // The object's low-pass filter, looked up again only when its components change.
    const LowPassFilter* filter_ = nullptr;
    uint32_t filterVersion_ = 0;
    std::string clipPath_;
    std::shared_ptr<const AudioClip> codeClip_;
    bool playOnAwake_ = true;
    bool registered_ = false;
};

}  // namespace engine
