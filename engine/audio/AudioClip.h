#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A decoded sound: interleaved float samples in [-1, 1], one or two channels.
// Clips are immutable once built and shared between sources and the audio thread.
class AudioClip {
public:
    // Builds a clip from interleaved samples; channels must be 1 or 2 and the rate positive.
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);

    // Loads a WAV (8/16/24/32-bit PCM, 32-bit float) or an Ogg Vorbis file, chosen by its
    // first bytes. Throws std::runtime_error whose message starts with the path.
    static std::shared_ptr<const AudioClip> LoadFile(const std::string& path);
    // Parses a WAV file held in memory; `name` is what error messages and name() show.
    static std::shared_ptr<const AudioClip> FromWavBytes(const std::vector<uint8_t>& bytes,
                                                         const std::string& name);
    // Decodes an Ogg Vorbis file held in memory.
    static std::shared_ptr<const AudioClip> FromOggBytes(const std::vector<uint8_t>& bytes,
                                                         const std::string& name);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    int64_t frames() const { return frames_; }
    double length() const { return static_cast<double>(frames_) / sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    // Sample of channel c (0 or 1) at a frame; a mono clip answers the same for both channels.
    float Sample(int64_t frame, int c) const {
        return samples_[static_cast<size_t>(frame * channels_ + (c < channels_ ? c : 0))];
    }

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
    int64_t frames_;
};

}  // namespace engine
