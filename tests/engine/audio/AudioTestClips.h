/*
 * Builds audio in memory for the sound tests, so they need no sound files: float clips, WAV bytes
 * and a level meter. The clips are mono and shared as const, so several voices can hold the same
 * one. The WAV builder appends its number fields low byte first through two small helpers, and the
 * meter reads interleaved stereo such as a mixer renders.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audiotest {

inline std::shared_ptr<const engine::AudioClip> Sine(double hz, double seconds, int rate = 48000,
                                                     float amplitude = 0.5f) {
    const int n = static_cast<int>(seconds * rate);
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate));
    return std::make_shared<const engine::AudioClip>("sine", std::move(s), 1, rate);
}

inline std::shared_ptr<const engine::AudioClip> Constant(float value, int frames, int rate = 48000) {
    return std::make_shared<const engine::AudioClip>("constant", std::vector<float>(size_t(frames), value), 1,
                                                     rate);
}

inline void PutU16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}

// A RIFF/WAVE file with the given fmt fields and raw data bytes.
inline std::vector<uint8_t> Wav(uint16_t tag, int channels, int rate, int bits,
                                const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b;
    const char* riff = "RIFF";
    b.insert(b.end(), riff, riff + 4);
    // The RIFF size counts what follows this field: 4 for WAVE, 8 + 16 for the fmt chunk, 8 for
    // the data chunk's header, then the data. 100 data bytes give 136.
    PutU32(b, uint32_t(4 + 8 + 16 + 8 + data.size()));
    const char* wave = "WAVEfmt ";
    b.insert(b.end(), wave, wave + 8);
    PutU32(b, 16);
    PutU16(b, tag);
    PutU16(b, uint16_t(channels));
    PutU32(b, uint32_t(rate));
    PutU32(b, uint32_t(rate * channels * bits / 8));
    PutU16(b, uint16_t(channels * bits / 8));
    PutU16(b, uint16_t(bits));
    const char* dataTag = "data";
    b.insert(b.end(), dataTag, dataTag + 4);
    PutU32(b, uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// RMS level of one channel of interleaved stereo, from frame `from` on, in dB full scale.
inline double RmsDb(const std::vector<float>& stereo, size_t from, int channel = 0) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = from; i < stereo.size() / 2; ++i, ++n)
        sum += double(stereo[2 * i + channel]) * stereo[2 * i + channel];
    // The tiny addend keeps log10 off zero, so silence reads -300 dB. `from` must be below the
    // frame count, since no frames at all would divide 0 by 0.
    return 10 * std::log10(sum / double(n) + 1e-30);
}

}  // namespace audiotest
