#pragma once
#include <cstddef>
#include <mutex>

namespace engine {

// Where the coroutine frames of timed tasks live. A task's frame is handed back when the task ends
// and the next task of about the same size takes it, so the game's steady stream of short tasks
// (a shot's trail switching on, a gun's burst) does not touch the heap once play has warmed up.
// Frames are kept in size classes of kGranule bytes up to kLargest; bigger ones, and those beyond
// kKeptPerClass spares of a class, go back to the heap.
class TaskFrameStore {
public:
    static constexpr std::size_t kGranule = 64;
    static constexpr std::size_t kLargest = 4096;
    static constexpr std::size_t kKeptPerClass = 512;

    TaskFrameStore() = default;
    ~TaskFrameStore();  // frees the spares
    TaskFrameStore(const TaskFrameStore&) = delete;
    TaskFrameStore& operator=(const TaskFrameStore&) = delete;

    // Room for at least `bytes`.
    void* Take(std::size_t bytes);
    // `bytes` is the size given to Take.
    void Give(void* frame, std::size_t bytes) noexcept;
    // Spare frames held now.
    std::size_t spareCount();

    // The frames of every task: from the program's store, or plain new and delete in a build with
    // IRONLANE_POOL_PLAIN_NEW, so that AddressSanitizer sees a frame used after its task ended.
    static void* TakeFrame(std::size_t bytes);
    static void GiveFrame(void* frame, std::size_t bytes) noexcept;
    // The program's store (never destroyed: a task may end while statics are torn down at exit).
    static TaskFrameStore& global();

private:
    static constexpr std::size_t kClasses = kLargest / kGranule;
    // A spare frame holds the link to the next spare of its class.
    struct Spare {
        Spare* next;
    };

    std::mutex mutex_;
    Spare* heads_[kClasses] = {};
    std::size_t counts_[kClasses] = {};
};

}  // namespace engine
