#pragma once

namespace engine {

class SoundMixer;

// Where the mixed sound goes: a device that pulls buffers from the mixer on its own thread,
// or nothing at all. The main thread opens and closes it; neither may throw or crash.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts pulling sound from `mixer` (which must outlive the backend's open state).
    // Returns false when no sound will be produced; the game then runs silent.
    virtual bool Open(SoundMixer& mixer) = 0;
    virtual void Close() = 0;
    // True while a device thread is calling SoundMixer::Render.
    virtual bool rendering() const = 0;
    virtual const char* name() const = 0;
};

}  // namespace engine
