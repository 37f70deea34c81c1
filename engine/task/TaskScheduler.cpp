#include "engine/task/TaskScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {
namespace {
// Tolerance for comparing accumulated times with wake times.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

void Task::promise_type::Awaiter::await_suspend(Handle h) const noexcept {
    promise_type& p = h.promise();
    if (p.scheduler) p.scheduler->Park(p.id, kind, value);
}

TaskScheduler::~TaskScheduler() {
    while (!records_.empty()) {
        Task::Handle h = std::exchange(records_.back().handle, {});
        records_.pop_back();
        if (h) h.destroy();
    }
}

TaskScheduler::Record* TaskScheduler::FindRecord(TaskId id) {
    auto it = std::lower_bound(records_.begin(), records_.end(), id,
                               [](const Record& r, TaskId v) { return r.id < v; });
    return it != records_.end() && it->id == id ? &*it : nullptr;
}
const TaskScheduler::Record* TaskScheduler::FindRecord(TaskId id) const {
    return const_cast<TaskScheduler*>(this)->FindRecord(id);
}

TaskId TaskScheduler::Start(Behaviour* owner, Task task) {
    Task::Handle h = task.Release();
    if (!h) return 0;
    TaskId id = nextId_++;
    h.promise().scheduler = this;
    h.promise().id = id;
    records_.push_back(Record{id, owner, h});
    Resume(id);
    return FindRecord(id) ? id : 0;
}

void TaskScheduler::Erase(TaskId id) {
    auto it = std::lower_bound(records_.begin(), records_.end(), id,
                               [](const Record& r, TaskId v) { return r.id < v; });
    if (it == records_.end() || it->id != id) return;
    // Clear the record before destroying: the frame's local destructors may start or stop tasks.
    Task::Handle h = std::exchange(it->handle, {});
    records_.erase(it);
    if (h) h.destroy();
}

void TaskScheduler::Resume(TaskId id) {
    Record* r = FindRecord(id);
    if (!r || r->stopped || !r->handle) return;
    r->running = true;
    r->kind = WaitKind::None;
    Task::Handle h = r->handle;
    h.resume();
    // A nested start may have moved the records: look this one up again.
    r = FindRecord(id);
    if (!r) return;
    r->running = false;
    if (r->stopped || h.done()) Erase(id);
}

void TaskScheduler::Park(TaskId id, WaitKind kind, double value) {
    Record* r = FindRecord(id);
    if (!r) return;
    r->kind = kind;
    r->parkedFrame = time_.frameCount();
    r->parkedFixed = time_.fixedStepCount();
    if (kind == WaitKind::Seconds)
        r->wake = time_.time() + value;
    else if (kind == WaitKind::RealSeconds)
        r->wake = time_.unscaledTime() + value;
}

void TaskScheduler::Stop(TaskId id) {
    Record* r = FindRecord(id);
    if (!r) return;
    if (r->running) {
        r->stopped = true;
        return;
    }
    Erase(id);
}

void TaskScheduler::StopAll(Behaviour* owner) {
    // The owner's tasks of this moment, oldest first: tasks started while these stop (by a frame's
    // local destructors) are not stopped. Records stay sorted by id, so the walk resumes after the
    // last id stopped and needs no list of its own (a behaviour switched off must not allocate).
    const TaskId end = nextId_;
    TaskId after = 0;
    for (;;) {
        auto it = std::upper_bound(records_.begin(), records_.end(), after,
                                   [](TaskId v, const Record& r) { return v < r.id; });
        while (it != records_.end() && it->id < end && it->owner != owner) ++it;
        if (it == records_.end() || it->id >= end) return;
        after = it->id;
        Stop(after);
    }
}

bool TaskScheduler::IsRunning(TaskId id) const {
    const Record* r = FindRecord(id);
    return r && !r->stopped;
}

bool TaskScheduler::Ready(const Record& r, bool fixedPass) const {
    if (r.stopped || r.running) return false;
    if (fixedPass) return r.kind == WaitKind::NextFixedStep && r.parkedFixed < time_.fixedStepCount();
    if (r.parkedFrame >= time_.frameCount()) return false;
    switch (r.kind) {
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            return time_.timeScale() > 0.0f && time_.time() + kTimeEpsilon >= r.wake;
        case WaitKind::RealSeconds:
            return time_.unscaledTime() + kTimeEpsilon >= r.wake;
        default:
            return false;
    }
}

void TaskScheduler::RunFramePass() {
    ready_.clear();
    for (const Record& r : records_)
        if (Ready(r, false)) ready_.push_back(r.id);
    // Iterate by index: a resumed task may start or stop others, but `ready_` is ours alone here.
    for (size_t i = 0; i < ready_.size(); ++i) {
        const Record* r = FindRecord(ready_[i]);
        if (r && Ready(*r, false)) Resume(ready_[i]);
    }
}

void TaskScheduler::RunFixedPass() {
    ready_.clear();
    for (const Record& r : records_)
        if (Ready(r, true)) ready_.push_back(r.id);
    for (size_t i = 0; i < ready_.size(); ++i) {
        const Record* r = FindRecord(ready_[i]);
        if (r && Ready(*r, true)) Resume(ready_[i]);
    }
}

}  // namespace engine
