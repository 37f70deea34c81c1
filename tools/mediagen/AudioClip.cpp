/*
 * Shapes a clip of float samples in place and writes it out as a 16-bit PCM WAV file. Each step
 * works on what the one before left, so order matters: fading, saturating or removing an offset
 * after Normalise can move the peak away from its target. WriteWav limits samples to the range -1
 * to 1 as it converts them and leaves the clip itself unchanged.
 */
#include "tools/mediagen/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "tools/mediagen/Synth.h"

namespace ironlane::mediagen {
namespace {

// Low byte first whatever the host's byte order, as WAV requires.
void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

AudioClip::AudioClip(int channels, size_t frames)
    : channels_(channels), frames_(frames), samples_(frames * channels, 0.0f) {}

float AudioClip::Seconds() const {
    return static_cast<float>(frames_) / Synth::kRate;
}

float AudioClip::Peak() const {
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::abs(s));
    return peak;
}

void AudioClip::RemoveDc() {
    // Feedback factor of a one-pole high-pass with its corner near 20 Hz. At 44100 samples a
    // second it would be about 0.997.
    const float r = 1.0f - 2.0f * 3.14159265f * 20.0f / Synth::kRate;
    for (int c = 0; c < channels_; ++c) {
        float x1 = 0.0f, y1 = 0.0f;
        for (size_t i = 0; i < frames_; ++i) {
            const float x = At(i, c);
            // A constant input adds nothing after its first sample, so an offset dies away by the
            // factor r per frame.
            y1 = x - x1 + r * y1;
            x1 = x;
            At(i, c) = y1;
        }
    }
}

void AudioClip::RemoveMean() {
    for (int c = 0; c < channels_; ++c) {
        double sum = 0.0;
        for (size_t i = 0; i < frames_; ++i) sum += At(i, c);
        // An empty clip gives 0 / 0 here, but then there is no sample to apply it to.
        const float mean = static_cast<float>(sum / static_cast<double>(frames_));
        for (size_t i = 0; i < frames_; ++i) At(i, c) -= mean;
    }
}

void AudioClip::FadeOut(float seconds) {
    const size_t n = std::min(frames_, Synth::Samples(seconds));
    for (size_t k = 0; k < n; ++k) {
        // k counts back from the end, so the last frame becomes silent. With n = 4 the gains from
        // the end are 0, 0.25, 0.5 and 0.75.
        const float g = static_cast<float>(k) / static_cast<float>(n);
        for (int c = 0; c < channels_; ++c) At(frames_ - 1 - k, c) *= g;
    }
}

void AudioClip::Saturate(float drive) {
    for (float& s : samples_) s = Synth::Saturate(s, drive);
}

void AudioClip::Normalise(float peakDb) {
    const float peak = Peak();
    // A silent or empty clip has no peak to scale and would divide by zero.
    if (peak <= 0.0f) return;
    const float k = Synth::DbToGain(peakDb) / peak;
    for (float& s : samples_) s *= k;
}

void AudioClip::WriteWav(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    if (!out) throw std::runtime_error(file.string() + ": cannot open for writing");
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples_.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 more header bytes plus the data.
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<std::uint16_t>(channels_));
    Put32(out, Synth::kRate);
    Put32(out, Synth::kRate * channels_ * 2);
    Put16(out, static_cast<std::uint16_t>(channels_ * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (float s : samples_) {
        // Scaling by 32767 maps -1 to -32767, so both ends fit in 16 bits.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    if (!out) throw std::runtime_error(file.string() + ": write failed");
}

}  // namespace ironlane::mediagen
