/*
 * Renders the music loop from note tables and synthesised instruments. Make creates one Mix, and
 * Drums, Bass, Guitar and Lead each add their voices to its clip; the sum is then levelled and
 * saturated. Notes are placed by bar and step through StepAt, and writes past the last frame wrap
 * to the start. Only Drums draws on the shared noise, so adding or moving a hit changes the noise
 * in the hits generated after it.
 */
#include "tools/mediagen/MusicLoop.h"

#include <array>
#include <cmath>

#include "tools/mediagen/Biquad.h"
#include "tools/mediagen/Noise.h"
#include "tools/mediagen/Oscillator.h"
#include "tools/mediagen/Synth.h"

namespace ironlane::mediagen {
namespace {

constexpr float kTwoPi = 6.28318531f;

// Bass roots (MIDI) of the sixteen bars: Em C D Em | Em C D B | Am Em C D | Am Em C B.
constexpr std::array<int, MusicLoop::kBars> kRoots = {40, 36, 38, 40, 40, 36, 38, 35,
                                                      33, 40, 36, 38, 33, 40, 36, 35};

// Bar and step count from zero, and length is in sixteenth steps: {4, 0, 3, 64} starts the fifth
// bar and holds MIDI note 64 for three steps.
struct Note {
    int bar, step, length, midi;
};

// The bugle call of bars 5–8 and the tune of bars 9–16.
const std::vector<Note> kMelody = {
    {4, 0, 3, 64},   {4, 3, 1, 64},   {4, 4, 4, 67},  {4, 8, 4, 71},   {4, 12, 4, 76},  {5, 0, 6, 76},
    {5, 6, 2, 74},   {5, 8, 4, 72},   {5, 12, 4, 67}, {6, 0, 3, 66},   {6, 3, 1, 66},   {6, 4, 4, 69},
    {6, 8, 4, 74},   {6, 12, 4, 78},  {7, 0, 8, 75},  {7, 8, 4, 71},   {7, 12, 4, 66},  {8, 0, 4, 69},
    {8, 4, 2, 72},   {8, 6, 2, 76},   {8, 8, 4, 74},  {8, 12, 4, 72},  {9, 0, 6, 71},   {9, 6, 2, 67},
    {9, 8, 8, 64},   {10, 0, 2, 67},  {10, 2, 2, 69}, {10, 4, 2, 71},  {10, 6, 2, 72},  {10, 8, 4, 76},
    {10, 12, 4, 74}, {11, 0, 6, 74},  {11, 6, 2, 72}, {11, 8, 4, 66},  {11, 12, 4, 69}, {12, 0, 4, 69},
    {12, 4, 2, 72},  {12, 6, 2, 76},  {12, 8, 4, 81}, {12, 12, 4, 79}, {13, 0, 6, 76},  {13, 6, 2, 74},
    {13, 8, 8, 71},  {14, 0, 4, 72},  {14, 4, 4, 76}, {14, 8, 4, 79},  {14, 12, 4, 76}, {15, 0, 8, 78},
    {15, 8, 4, 75},  {15, 12, 4, 71},
};

// First frame of a step: bar 4, step 8 is (4 * 16 + 8) * 5625 = 405000, or 8.4375 s at 48 kHz.
size_t StepAt(int bar, int step) {
    return (static_cast<size_t>(bar) * MusicLoop::kStepsPerBar + step) * MusicLoop::kStepFrames;
}

}  // namespace

// The stereo loop being filled, with equal-power panning.
struct MusicLoop::Mix {
    AudioClip clip{2, kFrames};
    // The fixed seed makes each run produce the same drums.
    Noise noise{901};

    // Pan runs from -1 (left) to 1 (right) and maps to an angle from 0 to 90 degrees. Centre gives
    // 0.707 on both sides, and as the squares of the two gains sum to 1, a voice keeps its power
    // wherever it sits.
    void Add(size_t frame, float value, float pan) {
        const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
        clip.AddWrapped(frame, 0, value * std::cos(angle));
        clip.AddWrapped(frame, 1, value * std::sin(angle));
    }
};

void MusicLoop::Drums(Mix& mix) {
    auto kick = [&mix](size_t at, float gain) {
        float phase = 0.0f;
        for (size_t i = 0; i < Synth::Samples(0.45f); ++i) {
            const float t = Synth::Time(i);
            // The pitch drops from 158 Hz towards 48 Hz, reaching about 88 Hz after 30 ms. Phase
            // is summed in cycles per sample because multiplying a changing frequency by t would
            // bend the sweep.
            phase += (48.0f + 110.0f * std::exp(-t / 0.03f)) / Synth::kRate;
            const float click = mix.noise.White() * Synth::Strike(t, 0.0005f, 0.003f) * 0.3f;
            mix.Add(at + i, gain * (std::sin(kTwoPi * phase) * Synth::Strike(t, 0.001f, 0.16f) + click),
                    0.0f);
        }
    };
    auto snare = [&mix](size_t at, float gain) {
        // The filters are built anew for each hit, so no ringing carries over from the previous
        // one. Body and wires share one noise sample, which keeps them sounding like a single
        // drum.
        Biquad body(Biquad::Type::BandPass, 1900.0f, 0.7f);
        Biquad wires(Biquad::Type::HighPass, 5000.0f);
        Biquad soften(Biquad::Type::LowPass, 9000.0f);
        for (size_t i = 0; i < Synth::Samples(0.35f); ++i) {
            const float t = Synth::Time(i);
            const float n = mix.noise.White();
            const float tone = std::sin(kTwoPi * 185.0f * t) * Synth::Strike(t, 0.001f, 0.05f);
            const float s = body.Process(n) * 1.2f * Synth::Strike(t, 0.001f, 0.09f) +
                            wires.Process(n) * 0.3f * Synth::Strike(t, 0.001f, 0.12f) + tone * 0.7f;
            mix.Add(at + i, gain * soften.Process(s), 0.05f);
        }
    };
    auto hat = [&mix](size_t at, float gain, float tau) {
        Biquad high(Biquad::Type::HighPass, 7500.0f, 0.9f);
        // The length follows tau: 0.15 s for a closed hat (0.025) and 0.54 s for an open one
        // (0.09).
        for (size_t i = 0; i < Synth::Samples(tau * 6.0f); ++i) {
            const float t = Synth::Time(i);
            mix.Add(at + i, gain * high.Process(mix.noise.White()) * Synth::Strike(t, 0.0005f, tau), 0.35f);
        }
    };
    auto crash = [&mix](size_t at, float gain) {
        Biquad high(Biquad::Type::HighPass, 4500.0f, 0.7f);
        for (size_t i = 0; i < Synth::Samples(2.0f); ++i) {
            const float t = Synth::Time(i);
            mix.Add(at + i, gain * high.Process(mix.noise.White()) * Synth::Strike(t, 0.002f, 0.55f), -0.4f);
        }
    };

    for (int bar = 0; bar < kBars; ++bar) {
        // Bars count from zero, so the fills fall in bars 7 and 15 and the crashes in bars 0 and
        // 8, right after a fill once the loop repeats.
        const bool fill = bar % 8 == 7;
        if (bar % 8 == 0) crash(StepAt(bar, 0), 0.12f);
        for (int step : {0, 8, 10}) kick(StepAt(bar, step), 0.6f);
        // An extra pick-up kick leads out of the odd bars, but stays out of the fill's way.
        if (bar % 2 == 1 && !fill) kick(StepAt(bar, 14), 0.45f);
        if (!fill) {
            for (int step : {4, 12}) snare(StepAt(bar, step), 0.42f);
            // A march: a soft snare grace note before the second backbeat.
            snare(StepAt(bar, 11), 0.1f);
        } else {
            // A rolling fill that builds into the next section.
            snare(StepAt(bar, 4), 0.42f);
            // Gain climbs from 0.16 at step 8 to 0.37 at step 15.
            for (int step = 8; step < 16; ++step) snare(StepAt(bar, step), 0.16f + 0.03f * (step - 8));
        }
        for (int step = 0; step < 16; step += 2) {
            // The open hat outlasts the two steps left in its bar (0.23 s), so it rings into the
            // next one.
            const bool open = step == 14 && bar % 2 == 0 && !fill;
            hat(StepAt(bar, step), step % 4 == 0 ? 0.11f : 0.075f, open ? 0.09f : 0.025f);
        }
    }
}

void MusicLoop::Bass(Mix& mix) {
    for (int bar = 0; bar < kBars; ++bar) {
        for (int eighth = 0; eighth < 8; ++eighth) {
            // Driving eighths on the root, jumping an octave on the offbeat of beats 2 and 4.
            const int midi = kRoots[bar] + ((eighth == 3 || eighth == 7) ? 12 : 0);
            const float f = Synth::MidiToHz(static_cast<float>(midi));
            Oscillator saw(Oscillator::Wave::Saw), sub(Oscillator::Wave::Sine);
            Biquad tone(Biquad::Type::LowPass, 900.0f, 1.1f);
            const size_t at = StepAt(bar, eighth * 2);
            // Sounds for 82% of an eighth, about 0.192 s. With the 0.03 s tail it ends at 0.222 s,
            // before the next note at 0.234 s, so bass notes do not overlap.
            const float length = 2.0f * kStepFrames / Synth::kRate * 0.82f;
            for (size_t i = 0; i < Synth::Samples(length + 0.03f); ++i) {
                const float t = Synth::Time(i);
                // Retuning every sample gives the pluck: the cutoff falls from 1620 Hz towards 220
                // Hz. It replaces the 900 Hz given above before the first sample, so only the q of
                // 1.1 lasts. The sine skips the filter to keep the low end steady.
                tone.SetFrequency(220.0f + 1400.0f * std::exp(-t / 0.06f));
                const float v = tone.Process(saw.Next(f)) * 0.7f + sub.Next(f) * 0.5f;
                mix.Add(at + i, 0.5f * v * Synth::Gate(t, length, 0.003f, 0.03f), 0.0f);
            }
        }
    }
}

void MusicLoop::Guitar(Mix& mix) {
    for (int bar = 0; bar < kBars; ++bar) {
        // An octave above the bass; the strings below add a fifth (7 semitones) and an octave (12)
        // to make the power chord. For root 40 that is 52, 59 and 64.
        const int root = kRoots[bar] + 12;
        for (int eighth = 0; eighth < 8; ++eighth) {
            // Palm-muted chugs, with the downbeat of each bar left ringing.
            const bool open = eighth == 0;
            // The ringing downbeat lasts longer than an eighth (0.234 s), so it sounds on beneath
            // the next chugs.
            const float length = open ? 0.5f : 0.12f;
            for (int side = 0; side < 2; ++side) {
                // Two takes, panned apart and slightly detuned, make the rhythm guitar wide.
                const float detune = side == 0 ? 0.996f : 1.004f;
                std::array<Oscillator, 3> strings = {Oscillator(Oscillator::Wave::Saw, 0.5f, 0.1f * side),
                                                     Oscillator(Oscillator::Wave::Saw, 0.5f, 0.3f),
                                                     Oscillator(Oscillator::Wave::Saw, 0.5f, 0.7f)};
                const std::array<float, 3> freqs = {Synth::MidiToHz(static_cast<float>(root)) * detune,
                                                    Synth::MidiToHz(static_cast<float>(root + 7)) * detune,
                                                    Synth::MidiToHz(static_cast<float>(root + 12)) * detune};
                Biquad cab(Biquad::Type::LowPass, open ? 3200.0f : 1800.0f, 0.8f);
                Biquad tight(Biquad::Type::HighPass, 110.0f);
                // The right take starts 96 frames (2 ms) late, like a second player.
                const size_t at = StepAt(bar, eighth * 2) + (side == 0 ? 0 : 96);
                for (size_t i = 0; i < Synth::Samples(length + 0.05f); ++i) {
                    const float t = Synth::Time(i);
                    float v = 0.0f;
                    for (int s = 0; s < 3; ++s) v += strings[s].Next(freqs[s]);
                    // Distorts the summed strings rather than each one, so they interact as
                    // through one amplifier. It must come before the filters, which then trim the
                    // harsh top and loose bottom that it adds.
                    v = std::tanh(v * 2.5f);
                    const float env = Synth::Gate(t, length, 0.002f, 0.05f) *
                                      (open ? Synth::Decay(t, 0.5f) : Synth::Decay(t, 0.09f));
                    mix.Add(at + i, 0.17f * cab.Process(tight.Process(v)) * env, side == 0 ? -0.6f : 0.6f);
                }
            }
        }
    }
}

void MusicLoop::Lead(Mix& mix) {
    // The tune is gathered in mono first because the echo needs the whole dry line, including
    // tails already wrapped to the start.
    std::vector<float> dry(kFrames, 0.0f);
    for (const Note& n : kMelody) {
        const float f = Synth::MidiToHz(static_cast<float>(n.midi));
        // A four-step note is held for 0.431 s of its 0.469 s slot. The extra 0.08 s rendered
        // below runs into the next note, so samples are added, not assigned.
        const float length = n.length * static_cast<float>(kStepFrames) / Synth::kRate * 0.92f;
        Oscillator pulse(Oscillator::Wave::Square, 0.3f), saw(Oscillator::Wave::Saw, 0.5f, 0.25f);
        Biquad tone(Biquad::Type::LowPass, 3200.0f, 0.9f);
        const size_t at = StepAt(n.bar, n.step);
        for (size_t i = 0; i < Synth::Samples(length + 0.08f); ++i) {
            const float t = Synth::Time(i);
            // Vibrato fades in on held notes, like a player leaning on the note.
            const float depth = 0.006f * std::min(1.0f, std::max(0.0f, (t - 0.12f) / 0.2f));
            // Swings the pitch by up to 0.6%, about 10 cents, 5.5 times a second. There is none
            // before 0.12 s and the full depth comes at 0.32 s, so short notes stay plain.
            const float fv = f * (1.0f + depth * std::sin(kTwoPi * 5.5f * t));
            const float v = tone.Process(pulse.Next(fv) * 0.6f + saw.Next(fv) * 0.4f);
            dry[(at + i) % kFrames] += 0.2f * v * Synth::Gate(t, length, 0.008f, 0.08f);
        }
    }
    // A dotted-eighth echo on a circular delay line: run twice so the echoes of the end reach the start.
    const size_t delay = kStepFrames * 3;
    // Holds echoes only. A dry sample of 1 at frame 0 gives 1 at frame 16875, 0.35 at 33750 and
    // 0.1225 at 50625, each scaled by 0.3 in the mix.
    std::vector<float> wet(kFrames, 0.0f);
    // In the first pass the opening frames read feedback from an end that is still zero; the
    // second finds it filled. Each pass assigns rather than adds, so nothing doubles. Adding
    // kFrames before subtracting the delay keeps the unsigned index from going below zero.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < kFrames; ++i)
            wet[i] = dry[(i + kFrames - delay) % kFrames] + 0.35f * wet[(i + kFrames - delay) % kFrames];
    for (size_t i = 0; i < kFrames; ++i) {
        mix.Add(i, dry[i], 0.1f);
        mix.Add(i, 0.3f * wet[i], -0.5f);
    }
}

AudioClip MusicLoop::Make() {
    Mix mix;
    Drums(mix);
    Bass(mix);
    Guitar(mix);
    Lead(mix);
    // A touch of bus saturation glues the band; per-sample, so the loop stays seamless.
    mix.clip.Normalise(0.0f);
    // Saturation depends on level, so the mix is brought to full scale first. It can also shift
    // the mean, and removing that moves the peak, which is why the final level is set last.
    mix.clip.Saturate(1.3f);
    mix.clip.RemoveMean();
    mix.clip.Normalise(-1.0f);
    // A member of a local is not moved implicitly on return; without std::move the whole sample
    // buffer would be copied.
    return std::move(mix.clip);
}

}  // namespace ironlane::mediagen
