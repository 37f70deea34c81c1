#pragma once
#include <cmath>
#include <cstddef>

namespace ironlane::mediagen {

// Small pure helpers of sound building: rates, envelopes, pitch and gain conversions, saturation.
class Synth {
public:
    static constexpr int kRate = 48000;

    static size_t Samples(float seconds) { return static_cast<size_t>(std::lround(seconds * kRate)); }
    static float Time(size_t sample) { return static_cast<float>(sample) / kRate; }

    // Exponential decay with time constant tau.
    static float Decay(float t, float tau) { return std::exp(-t / tau); }
    // A linear rise over `attack` seconds, then an exponential decay.
    static float Strike(float t, float attack, float tau) {
        return t < attack ? t / attack : std::exp(-(t - attack) / tau);
    }
    // A gate of `length` seconds with linear attack and release ramps.
    static float Gate(float t, float length, float attack, float release) {
        if (t < 0 || t > length + release) return 0.0f;
        float g = t < attack ? t / attack : 1.0f;
        if (t > length) g *= 1.0f - (t - length) / release;
        return g;
    }
    static float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
    static float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
    // Gentle tape-like saturation: loud parts round off, quiet parts pass.
    static float Saturate(float x, float drive) { return std::tanh(x * drive) / std::tanh(drive); }
};

}  // namespace ironlane::mediagen
