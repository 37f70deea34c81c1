/*
 * Opens an SDL audio device and feeds it from a mixer on SDL's callback thread. Prepare does the
 * slow opening and leaves the device paused; Open runs Prepare if that has not been done, then
 * hands over the mixer and unpauses. Close undoes both, and Prepare begins with it. ownsSubsystem_
 * and fellBack_ record what Close has to give back.
 */
#include "engine/platform/SdlAudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/SoundMixer.h"
#include "engine/core/Log.h"

namespace engine {

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    // Opened ahead of the game: silence until the mixer is handed over.
    if (!self->mixer_) {
        std::memset(stream, 0, size_t(len));
        return;
    }
    // len counts bytes: 512 frames of stereo 4-byte floats arrive as 4096, and 4096 / 8 gives 512
    // again.
    const int frames = len / static_cast<int>(sizeof(float) * SoundMixer::kChannels);
    self->mixer_->Render(reinterpret_cast<float*>(stream), frames);
}

bool SdlAudioDevice::OpenDevice() {
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = SoundMixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = SoundMixer::kChannels;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the card takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    return true;
}

bool SdlAudioDevice::Open(SoundMixer& mixer) {
    if (!prepared_) Prepare();
    if (device_ != 0) {
        // The lock holds off the callback, so it sees either no mixer or the whole pointer.
        SDL_LockAudioDevice(device_);
        mixer_ = &mixer;
        SDL_UnlockAudioDevice(device_);
        SDL_PauseAudioDevice(device_, 0);
    }
    return real_;
}

bool SdlAudioDevice::Prepare() {
    Close();
    prepared_ = true;
    real_ = false;
    std::string problem;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        ownsSubsystem_ = true;
        if (OpenDevice()) return real_ = true;
        // Copied before the subsystem is shut down, because later SDL calls can replace the error
        // text.
        problem = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    } else {
        problem = SDL_GetError();
    }

    // SDL does not fall back by itself: start audio again on the dummy driver, which keeps
    // the callback ticking without a sound card.
    fellBack_ = true;
    // Override priority makes the hint win over an SDL_AUDIODRIVER environment variable; Close
    // resets it so that the next Prepare tries the real driver again.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool opened = false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        ownsSubsystem_ = true;
        opened = OpenDevice();
    }
    Log::Warning("audio: no sound device (" + problem + "); running silent" +
                 (opened ? " on SDL's dummy driver" : ""));
    if (!opened && ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
    return false;
}

void SdlAudioDevice::Close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        device_ = 0;
    }
    // No lock is needed: with the device closed, no callback is left to read the pointer.
    mixer_ = nullptr;
    prepared_ = false;
    real_ = false;
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
    if (fellBack_) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        fellBack_ = false;
    }
    driver_.clear();
}

}  // namespace engine
