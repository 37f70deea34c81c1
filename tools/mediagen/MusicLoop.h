#pragma once
#include <cstddef>
#include <vector>

#include "tools/mediagen/AudioClip.h"

namespace ironlane::mediagen {

// The in-game music: a 30-second march-rock loop in E minor at 128 beats a minute (16 bars) with
// drums, a synth bass, chugging power chords and a bugle-like lead. Every note's tail that runs past
// the end is folded onto the start, so the loop repeats without a seam.
class MusicLoop {
public:
    static constexpr int kBpm = 128;
    static constexpr int kBars = 16;
    static constexpr int kStepsPerBar = 16;  // sixteenth notes
    // 60 s / 128 beats / 4 steps at 48 kHz: a whole number, so the loop length is exact.
    static constexpr size_t kStepFrames = 5625;
    static constexpr size_t kFrames = kStepFrames * kStepsPerBar * kBars;

    static AudioClip Make();

private:
    struct Mix;
    static void Drums(Mix& mix);
    static void Bass(Mix& mix);
    static void Guitar(Mix& mix);
    static void Lead(Mix& mix);
};

}  // namespace ironlane::mediagen
