/*
 * Gathers every registered playback into one snapshot per update and submits it to the sound mixer
 * that the backend was opened on. Clips and mixers are loaded on demand from the resource roots
 * and cached by resource path until Clear. Playbacks are held as raw pointers owned elsewhere, so
 * their owners must unregister them before they go away.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// "AUMixer/sfx" gives "sfx"; a path without a slash comes back whole.
std::string LastPart(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// Opening a silent backend at once means backend_ is not null from the start, so SetBackend and
// the destructor can close it without a check.
AudioSystem::AudioSystem()
    : backend_(std::make_unique<SilentAudioBackend>()),
      roots_{std::string(IRONLANE_GENERATED_DIR) + "/resources",
             std::string(IRONLANE_ASSETS_DIR) + "/resources"} {
    backend_->Open(mixer_);
}

AudioSystem::~AudioSystem() {
    backend_->Close();
}

AudioSystem& AudioSystem::instance() {
    static AudioSystem system;
    return system;
}

bool AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // The old backend is closed first because both work on the same mixer_. Passing null switches
    // back to silence.
    backend_->Close();
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    return backend_->Open(mixer_);
}

void AudioSystem::SetResourceRoots(std::vector<std::string> roots) {
    roots_ = std::move(roots);
}

// Roots take priority over extensions: every extension is tried in the first root before the
// second is looked at. The error_code overload makes a failed file query count as not found
// instead of throwing. An empty result means no file matched.
std::string AudioSystem::FindResourceFile(std::string_view resourcePath,
                                          std::initializer_list<const char*> exts) const {
    std::error_code ec;
    for (const std::string& root : roots_) {
        for (const char* ext : exts) {
            std::string candidate = root + "/" + std::string(resourcePath) + ext;
            if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
        }
    }
    return {};
}

// Does not return null: a missing file gives a mixer named after the last part of the path at 0
// dB, and one that cannot be parsed only logs a warning.
AudioMixer* AudioSystem::LoadMixer(std::string_view resourcePath) {
    for (const auto& m : mixers_)
        if (m->resourcePath() == resourcePath) return m.get();

    std::string name = LastPart(resourcePath);
    std::string parameter = name;
    float valueDb = 0.0f;
    const std::string file = FindResourceFile(resourcePath, {".json"});
    if (!file.empty()) {
        try {
            std::ifstream in(file);
            const nlohmann::json j = nlohmann::json::parse(in);
            name = j.value("name", name);
            parameter = j.value("exposedParameter", name);
            valueDb = j.value("valueDb", valueDb);
        } catch (const std::exception& e) {
            Log::Warning("audio: " + file + ": " + e.what() + "; using the default mixer settings");
        }
    }
    // The group number is the mixer's index in mixers_. Update fills groupDb by the same index, so
    // mixers must not be reordered or removed one by one.
    const int group = static_cast<int>(mixers_.size());
    mixers_.push_back(std::make_unique<AudioMixer>(std::string(resourcePath), std::move(name),
                                                   std::move(parameter), valueDb, group));
    return mixers_.back().get();
}

AudioMixer* AudioSystem::FindMixer(std::string_view nameOrPath) const {
    for (const auto& m : mixers_)
        if (m->name() == nameOrPath || m->resourcePath() == nameOrPath) return m.get();
    return nullptr;
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view resourcePath) {
    auto it = clips_.find(resourcePath);
    if (it != clips_.end()) return it->second;

    std::shared_ptr<const AudioClip> clip;
    const std::string file = FindResourceFile(resourcePath, {"", ".wav", ".ogg"});
    if (file.empty()) {
        Log::Warning("audio: no sound file for the resource \"" + std::string(resourcePath) + "\"");
    } else {
        try {
            clip = AudioClip::LoadFile(file);
        } catch (const std::exception& e) {
            Log::Warning(std::string("audio: ") + e.what());
        }
    }
    // A failure is cached too, as a null clip, so a missing or broken file is searched for and
    // logged once rather than at every Play.
    clips_.emplace(std::string(resourcePath), clip);
    return clip;
}

void AudioSystem::Register(AudioPlayback* playback) {
    if (playback && std::find(playbacks_.begin(), playbacks_.end(), playback) == playbacks_.end())
        playbacks_.push_back(playback);
}

void AudioSystem::Unregister(AudioPlayback* playback) {
    playbacks_.erase(std::remove(playbacks_.begin(), playbacks_.end(), playback), playbacks_.end());
}

// The answer is kept in the playback and worked out again only when its output name changes or
// Clear has raised the generation. With no mixers loaded, "sfx" is not found, is loaded as
// "AUMixer/sfx" and gets group 0; a name that contains a slash is used as the path unchanged. An
// empty output means group -1.
int AudioSystem::GroupFor(AudioPlayback& p) {
    if (p.output != p.resolvedOutput || p.resolvedGeneration != generation_) {
        p.resolvedOutput = p.output;
        p.resolvedGeneration = generation_;
        p.group = -1;
        if (!p.output.empty()) {
            // A source may name its mixer before the game loads it: load it then, by path.
            AudioMixer* m = FindMixer(p.output);
            if (!m) m = LoadMixer(p.output.find('/') == std::string::npos ? "AUMixer/" + p.output : p.output);
            p.group = m->group();
        }
    }
    return p.group;
}

void AudioSystem::Update(double realSeconds) {
    state_.voices.clear();
    for (AudioPlayback* p : playbacks_) {
        // The order matters: settings are refreshed first, then the play head moves, and only then
        // is playing() tested, so a one-shot that has just passed its end is left out of this
        // snapshot.
        if (p->owner) p->owner->SyncPlayback();
        p->Advance(realSeconds);
        if (!p->playing()) continue;
        VoiceState v;
        v.id = p->voiceId();
        v.clip = p->clip();
        v.volume = p->volume;
        v.pitch = p->pitch;
        v.loop = p->loop;
        v.group = GroupFor(*p);
        v.cutoffHz = p->cutoffHz;
        v.position = p->position();
        state_.voices.push_back(std::move(v));
    }
    // Done after the loop because GroupFor may have loaded new mixers, whose levels must be in the
    // same snapshot as the voices that use them.
    state_.groupDb.resize(mixers_.size());
    for (size_t g = 0; g < mixers_.size(); ++g) state_.groupDb[g] = mixers_[g]->valueDb();
    mixer_.Submit(state_);
}

void AudioSystem::Clear() {
    playbacks_.clear();
    mixers_.clear();
    // Groups cached in playbacks refer to the mixers just dropped; the new generation makes
    // GroupFor resolve them afresh.
    ++generation_;
    clips_.clear();
    state_ = MixerState{};
    // Submitting the empty state replaces the last snapshot, which still listed the old voices.
    mixer_.Submit(state_);
}

}  // namespace engine
