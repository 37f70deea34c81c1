#include "engine/platform/web/WebAudioDevice.h"

#include <emscripten/emscripten.h>

#include <cstring>

#include "engine/audio/SoundMixer.h"
#include "engine/core/Log.h"

extern "C" {
int ironlane_audio_open(int sampleRate, int frames);
void ironlane_audio_close();
void ironlane_audio_pause(int paused);
int ironlane_audio_running();

// Called by the script processor for every buffer it plays.
EMSCRIPTEN_KEEPALIVE void ironlane_audio_render(float* out, int frames) {
    engine::WebAudioDevice::Render(out, frames);
}
}

namespace engine {
namespace {

// The one device whose mixer the page's script processor pulls from.
SoundMixer* g_mixer = nullptr;

}  // namespace

WebAudioDevice::~WebAudioDevice() {
    Close();
}

void WebAudioDevice::Render(float* out, int frames) {
    if (g_mixer)
        g_mixer->Render(out, frames);
    else
        std::memset(out, 0, sizeof(float) * size_t(frames) * SoundMixer::kChannels);
}

bool WebAudioDevice::Open(SoundMixer& mixer) {
    Close();
    const int rate = ironlane_audio_open(SoundMixer::kSampleRate, kBufferFrames);
    if (rate <= 0) {
        Log::Warning("audio: this browser has no Web Audio; running silent");
        return false;
    }
    // Web Audio resamples a context whose rate the device does not run at itself; a browser that
    // would not take 48 kHz at all plays the sound at its own rate, a little off pitch, and says so.
    if (rate != SoundMixer::kSampleRate)
        Log::Warning("audio: the browser runs sound at " + std::to_string(rate) + " Hz, not " +
                     std::to_string(SoundMixer::kSampleRate));
    g_mixer = &mixer;
    open_ = true;
    return true;
}

void WebAudioDevice::Close() {
    if (!open_) return;
    ironlane_audio_close();
    g_mixer = nullptr;
    open_ = false;
}

void WebAudioDevice::SetPaused(bool paused) {
    if (open_) ironlane_audio_pause(paused ? 1 : 0);
}

bool WebAudioDevice::running() const {
    return open_ && ironlane_audio_running() != 0;
}

}  // namespace engine
