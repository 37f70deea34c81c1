#pragma once
#include <cstddef>
#include <filesystem>
#include <vector>

namespace ironlane::mediagen {

// A sound being made: float samples, interleaved by channel, at Synth::kRate.
class AudioClip {
public:
    AudioClip(int channels, size_t frames);

    int Channels() const { return channels_; }
    size_t Frames() const { return frames_; }
    float Seconds() const;
    float& At(size_t frame, int channel) { return samples_[frame * channels_ + channel]; }
    float At(size_t frame, int channel) const { return samples_[frame * channels_ + channel]; }
    // Adds to a frame counted round the end, so a loop's tails land on its start.
    void AddWrapped(size_t frame, int channel, float value) { At(frame % frames_, channel) += value; }

    float Peak() const;
    // Takes out DC and subsonic drift from a one-shot (a 20 Hz high-pass).
    void RemoveDc();
    // Takes out the mean of every channel; keeps a loop seamless where a filter would not.
    void RemoveMean();
    // Fades the last `seconds` to silence.
    void FadeOut(float seconds);
    // Soft saturation of every sample (Synth::Saturate), for weight and loudness.
    void Saturate(float drive);
    // Scales so the loudest sample sits at `peakDb` dBFS.
    void Normalise(float peakDb);

    // 16-bit PCM WAV; throws std::runtime_error naming the file when it cannot be written.
    void WriteWav(const std::filesystem::path& file) const;

private:
    int channels_;
    size_t frames_;
    std::vector<float> samples_;
};

}  // namespace ironlane::mediagen
