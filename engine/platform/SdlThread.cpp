/*
 * Runs one stored function on an SDL thread. Start joins an earlier thread before replacing work_,
 * because Run calls that member through the object, which must stay in place until Join.
 */
#include "engine/platform/SdlThread.h"

#include <SDL.h>

#include <utility>

namespace engine {

SdlThread::~SdlThread() {
    Join();
}

bool SdlThread::Start(const char* name, std::function<void()> work) {
    Join();
    work_ = std::move(work);
    thread_ = SDL_CreateThread(&SdlThread::Run, name, this);
    if (thread_) return true;
    work_();
    work_ = nullptr;
    return false;
}

void SdlThread::Join() {
    if (!thread_) return;
    SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
    work_ = nullptr;
}

int SdlThread::Run(void* self) {
    static_cast<SdlThread*>(self)->work_();
    return 0;
}

}  // namespace engine
