#pragma once
#include "engine/audio/AudioBackend.h"

namespace engine {

// The headless backend: nothing is ever rendered. Play heads still advance on the main
// thread, so sources start and finish exactly as they would with a sound card.
class SilentAudioBackend : public AudioBackend {
public:
    bool Open(SoundMixer&) override { return true; }
    void Close() override {}
    bool rendering() const override { return false; }
    const char* name() const override { return "silent"; }
};

}  // namespace engine
