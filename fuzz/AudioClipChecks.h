#pragma once
// What every decoded clip promises the mixer.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"

namespace fuzzsupport {

inline void CheckClip(const engine::AudioClip& clip) {
    const bool ok = (clip.channels() == 1 || clip.channels() == 2) && clip.sampleRate() > 0 &&
                    clip.samples().size() == size_t(clip.frames()) * size_t(clip.channels());
    if (!ok) std::abort();
    // The mixer reads every sample of the last frame.
    if (clip.frames() > 0) {
        volatile float s = clip.Sample(clip.frames() - 1, 0) + clip.Sample(clip.frames() - 1, 1);
        (void)s;
    }
}

inline void CheckClipError(const std::runtime_error& e, const std::string& name) {
    if (std::string(e.what()).rfind(name + ": ", 0) != 0) {
        std::fprintf(stderr, "error does not name %s: %s\n", name.c_str(), e.what());
        std::abort();
    }
}

}  // namespace fuzzsupport
