#pragma once
#include <functional>

struct SDL_Thread;

namespace engine {

// A helper thread started through SDL, for work that calls SDL (opening the sound device, making
// the GL context current): SDL keeps per-thread state (its error text, the current context) that
// it frees only when a thread of its own ends. Join before destroying; the destructor joins too.
class SdlThread {
public:
    SdlThread() = default;
    ~SdlThread();
    SdlThread(const SdlThread&) = delete;
    SdlThread& operator=(const SdlThread&) = delete;

    // Runs `work` on a new thread. False if SDL cannot start one: then `work` has run here, now.
    bool Start(const char* name, std::function<void()> work);
    // Waits for the thread to end (nothing if none is running).
    void Join();
    bool joinable() const { return thread_ != nullptr; }

private:
    static int Run(void* self);

    SDL_Thread* thread_ = nullptr;
    std::function<void()> work_;
};

}  // namespace engine
