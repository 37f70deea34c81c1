#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

// Sound through Web Audio: a script processor on the page's audio context pulls 1024-frame stereo
// buffers at 48 kHz (or whatever rate the browser gives) from the software mixer. The page runs
// one thread, so the mixer renders between frames rather than beside them. The context starts
// locked until the player's first touch, click or key (the browsers' rule); the game runs silent
// till then. SetPaused stops the output while the page is hidden.
class WebAudioDevice : public AudioBackend {
public:
    static constexpr int kBufferFrames = 1024;

    WebAudioDevice() = default;
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    bool Open(SoundMixer& mixer) override;
    void Close() override;
    bool rendering() const override { return open_; }
    const char* name() const override { return "webaudio"; }

    void SetPaused(bool paused);
    // True once a gesture has unlocked the output and it is playing.
    bool running() const;

    // The script processor's pull (called from the page's script).
    static void Render(float* out, int frames);

private:
    bool open_ = false;
};

}  // namespace engine
