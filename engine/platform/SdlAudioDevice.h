#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The sound card through SDL: float stereo at 48 kHz in 512-frame buffers, the mixer run in
// SDL's callback thread. If no device opens, SDL's audio is started again with the "dummy"
// driver, one line goes to the log, and the game carries on without sound.
class SdlAudioDevice : public AudioBackend {
public:
    static constexpr int kBufferFrames = 512;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the device (or the dummy stand-in) paused, with no mixer yet: what takes the time,
    // safe on a thread of its own while the game goes on. True when a real device opened.
    // Open then only hands it the mixer.
    bool Prepare();
    bool Open(SoundMixer& mixer) override;
    void Close() override;
    bool rendering() const override { return device_ != 0; }
    const char* name() const override { return "sdl"; }

    // The SDL driver in use ("pulseaudio", "disk", "dummy" ...); empty when closed.
    const std::string& driver() const { return driver_; }
    // True when the real device failed and the dummy driver stands in.
    bool fellBack() const { return fellBack_; }

private:
    static void Callback(void* user, uint8_t* stream, int len);
    bool OpenDevice();

    SoundMixer* mixer_ = nullptr;  // set under the device's lock: the callback reads it
    uint32_t device_ = 0;
    bool prepared_ = false;
    bool real_ = false;  // a real device opened (not the dummy)
    bool ownsSubsystem_ = false;
    bool fellBack_ = false;
    std::string driver_;
};

}  // namespace engine
