/*
 * Ties a scene component to the audio system through the AudioPlayback it owns. Enabling registers
 * that playback and may start it; each audio update then calls back into SyncPlayback before
 * reading the settings, and disabling stops and unregisters it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSceneHook.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/LowPassFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

AudioSource::~AudioSource() {
    // The system holds a raw pointer to playback_, which must not outlive this object.
    if (registered_) AudioSystem::instance().Unregister(&playback_);
}

void AudioSource::Reflect(FieldVisitor& v) {
    v.Resource("clip", clipPath_, "AudioClip");
    v.Field("volume", playback_.volume);
    v.Field("pitch", playback_.pitch);
    v.Field("loop", playback_.loop);
    v.Field("playOnAwake", playOnAwake_);
    v.Resource("output", playback_.output, "AudioMixer");
    // Reflect may have written values straight into the fields, so they go through the setters to
    // be brought into range.
    SetVolume(playback_.volume);
    SetPitch(playback_.pitch);
}

void AudioSource::SetClip(std::string resourcePath) {
    clipPath_ = std::move(resourcePath);
    codeClip_.reset();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    codeClip_ = std::move(clip);
    clipPath_.clear();
}

void AudioSource::SetVolume(float v) {
    // NaN is the one value not equal to itself; clamp would let it through.
    playback_.volume = v == v ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

void AudioSource::SetPitch(float p) {
    playback_.pitch = p == p ? std::clamp(p, 0.0f, 3.0f) : 1.0f;
}

void AudioSource::Register() {
    if (registered_) return;
    playback_.owner = this;
    AudioSystem::instance().Register(&playback_);
    registered_ = true;
    if (Scene* s = gameObject()->scene()) s->Service<AudioSceneHook>();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    Register();  // also when played from Awake, before OnEnable
    std::shared_ptr<const AudioClip> clip = codeClip_;
    if (!clip && !clipPath_.empty()) clip = AudioSystem::instance().LoadClip(clipPath_);
    // A clip that failed to load arrives as null, and Start then leaves the playback stopped.
    playback_.Start(std::move(clip));
}

void AudioSource::OnEnable() {
    Register();
    if (playOnAwake_ && !playback_.playing()) Play();
}

void AudioSource::OnDisable() {
    playback_.Stop();
    AudioSystem::instance().Unregister(&playback_);
    registered_ = false;
}

void AudioSource::SyncPlayback() {
    const GameObject* go = gameObject();
    if (go && go->componentsVersion() != filterVersion_) {
        filter_ = go->GetComponent<LowPassFilter>();
        filterVersion_ = go->componentsVersion();
    }
    // Only the lookup is cached; the filter's enabled state and cutoff are read on every call, so
    // changes to them reach the next mix.
    const LowPassFilter* filter = go ? filter_ : nullptr;
    playback_.cutoffHz =
        filter && filter->isActiveAndEnabled() ? filter->cutoffFrequency() : VoiceState::kNoFilter;
}

}  // namespace engine
