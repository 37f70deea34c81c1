#pragma once
#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/task/Task.h"

namespace engine {

class Behaviour;
class Time;

// Runs the timed tasks of one scene. One record per task; each pass resumes a snapshot of the ready
// ids, so a task started or parked during a pass waits for the next one.
class TaskScheduler {
public:
    explicit TaskScheduler(const Time& time) : time_(time) {}
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Runs the task's body at once up to its first wait. Returns 0 if it finished right away.
    TaskId Start(Behaviour* owner, Task task);
    // A suspended task is destroyed at once; a running one (stopping itself) when it next suspends.
    void Stop(TaskId id);
    void StopAll(Behaviour* owner);
    bool IsRunning(TaskId id) const;
    size_t count() const { return records_.size(); }

    // Resumes tasks waiting for a frame, for seconds or real seconds (after the Update hooks).
    void RunFramePass();
    // Resumes tasks waiting for the fixed step (after each step's trigger hooks).
    void RunFixedPass();

    // Called by a task's awaiter when it suspends.
    void Park(TaskId id, WaitKind kind, double value);

private:
    struct Record {
        TaskId id;
        Behaviour* owner;
        Task::Handle handle;
        WaitKind kind = WaitKind::None;
        double wake = 0.0;
        int64_t parkedFrame = 0;
        int64_t parkedFixed = 0;
        bool running = false;
        bool stopped = false;
    };
    Record* FindRecord(TaskId id);
    const Record* FindRecord(TaskId id) const;
    void Resume(TaskId id);
    void Erase(TaskId id);
    bool Ready(const Record& r, bool fixedPass) const;

    const Time& time_;
    std::vector<Record> records_;  // sorted by id
    std::vector<TaskId> ready_;
    TaskId nextId_ = 1;
};

}  // namespace engine
