#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioPlayback.h"
#include "engine/audio/SoundMixer.h"

namespace engine {

// Owns the sound mixer, the backend that plays it, the mixers loaded by resource path and
// the clip cache. Main thread only. Once per frame Update() moves every registered play head
// on and hands the mixer a snapshot of what is playing.
class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The game's one audio system (silent until a device backend is set).
    static AudioSystem& instance();

    // Closes the current backend and opens `backend` on the mixer; a null backend means silent.
    // Returns whether the new backend opened.
    bool SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    SoundMixer& soundMixer() { return mixer_; }

    // Folders that resource paths are looked up in, first match wins. By default the build's
    // generated media, then the hand-written assets (each with its "resources" folder).
    void SetResourceRoots(std::vector<std::string> roots);
    const std::vector<std::string>& resourceRoots() const { return roots_; }

    // The mixer at a resource path ("AUMixer/sfx"), loaded once. A JSON file at
    // <root>/<path>.json may set "name", "exposedParameter" and "valueDb"; without one the
    // mixer is named after the last path part, exposes a parameter of that name and starts at 0 dB.
    AudioMixer* LoadMixer(std::string_view resourcePath);
    // A loaded mixer by its name ("sfx") or its resource path; null if none.
    AudioMixer* FindMixer(std::string_view nameOrPath) const;
    int mixerCount() const { return static_cast<int>(mixers_.size()); }
    // Every loaded mixer, in load order.
    const std::vector<std::unique_ptr<AudioMixer>>& mixers() const { return mixers_; }

    // The clip at a resource path ("Sound/mg1" finds Sound/mg1.wav or .ogg), loaded once.
    // Null, with one line in the log, if it is missing or broken.
    std::shared_ptr<const AudioClip> LoadClip(std::string_view resourcePath);

    // Playbacks are registered while their owners are on; Update() only sees registered ones.
    void Register(AudioPlayback* playback);
    void Unregister(AudioPlayback* playback);

    // Advances every registered play head by `realSeconds`, then submits the mixer snapshot.
    void Update(double realSeconds);
    // The snapshot submitted by the last Update().
    const MixerState& lastState() const { return state_; }

    // Forgets mixers, clips and registrations (tests, a fresh scene); the backend stays.
    void Clear();

private:
    int GroupFor(AudioPlayback& p);
    std::string FindResourceFile(std::string_view resourcePath,
                                 std::initializer_list<const char*> exts) const;

    SoundMixer mixer_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::string> roots_;
    std::vector<std::unique_ptr<AudioMixer>> mixers_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::vector<AudioPlayback*> playbacks_;
    MixerState state_;
    uint64_t generation_ = 1;  // changes whenever the mixers are forgotten
};

}  // namespace engine
