#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/task/TaskFrameStore.h"

namespace engine {

class TaskScheduler;
using TaskId = uint64_t;

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, NextFixedStep };

// Waits a task can co_await.
struct WaitSeconds {
    float seconds;  // scaled game time
};
struct WaitRealSeconds {
    float seconds;  // unscaled time
};
struct NextFrame {};
struct NextFixedStep {};

// A timed task: a coroutine run by the scheduler of the scene its behaviour lives in.
//   Task Blink() { while (true) { co_await WaitSeconds{0.5f}; ... } }
// Pass what a task needs as by-value parameters (a lambda's captures die with the lambda).
class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        TaskScheduler* scheduler = nullptr;
        TaskId id = 0;

        // Frames come from the task frame store: tasks start and end all through play.
        static void* operator new(std::size_t bytes) { return TaskFrameStore::TakeFrame(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            TaskFrameStore::GiveFrame(frame, bytes);
        }

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Awaiter {
            WaitKind kind;
            double value;
            bool await_ready() const noexcept { return false; }
            void await_suspend(Handle h) const noexcept;
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitSeconds w) { return {WaitKind::Seconds, w.seconds}; }
        Awaiter await_transform(WaitRealSeconds w) { return {WaitKind::RealSeconds, w.seconds}; }
        Awaiter await_transform(NextFrame) { return {WaitKind::NextFrame, 0.0}; }
        Awaiter await_transform(NextFixedStep) { return {WaitKind::NextFixedStep, 0.0}; }
    };

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

}  // namespace engine
