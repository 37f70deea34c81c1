/*
 * Recycles memory blocks through one singly linked free list per size class, with the links
 * written into the spare blocks themselves. Take pops a block from its class's list or falls back
 * to the heap, and Give pushes it back until the class is full. Both derive the class from the
 * byte count, so a block must come back with the size it was taken with. One mutex guards the
 * lists and their counts together.
 */
#include "engine/task/TaskFrameStore.h"

#include <new>

namespace engine {
namespace {

// The class of a frame size: frames of 1..64 bytes share class 0, and so on.
std::size_t ClassOf(std::size_t bytes) {
    // Rounds up to whole granules, then counts from zero: 64 gives 127 / 64 - 1 = 0, 65 gives 1
    // and 4096 gives 63, the last class. Zero bytes would wrap round, so callers turn it away
    // first.
    return (bytes + TaskFrameStore::kGranule - 1) / TaskFrameStore::kGranule - 1;
}

std::size_t ClassBytes(std::size_t c) {
    return (c + 1) * TaskFrameStore::kGranule;
}

}  // namespace

TaskFrameStore::~TaskFrameStore() {
    for (std::size_t c = 0; c < kClasses; ++c) {
        while (Spare* s = heads_[c]) {
            // The link lives inside the block, so it must be read before the block is freed.
            heads_[c] = s->next;
            ::operator delete(s);
        }
    }
}

void* TaskFrameStore::Take(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    const std::size_t c = ClassOf(bytes);
    {
        std::lock_guard lock(mutex_);
        if (Spare* spare = heads_[c]) {
            heads_[c] = spare->next;
            --counts_[c];
            return spare;
        }
    }
    // The whole class's size, so any frame of the class can reuse it.
    return ::operator new(ClassBytes(c));
}

void TaskFrameStore::Give(void* frame, std::size_t bytes) noexcept {
    if (!frame) return;
    // Must stay the same test as in Take: these sizes have no list.
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(frame);
        return;
    }
    const std::size_t c = ClassOf(bytes);
    {
        std::lock_guard lock(mutex_);
        if (counts_[c] < kKeptPerClass) {
            auto* spare = static_cast<Spare*>(frame);
            spare->next = heads_[c];
            heads_[c] = spare;
            ++counts_[c];
            return;
        }
    }
    ::operator delete(frame);
}

std::size_t TaskFrameStore::spareCount() {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (std::size_t k : counts_) n += k;
    return n;
}

TaskFrameStore& TaskFrameStore::global() {
    static TaskFrameStore* store = new TaskFrameStore;
    return *store;
}

void* TaskFrameStore::TakeFrame(std::size_t bytes) {
#ifdef IRONLANE_POOL_PLAIN_NEW
    return ::operator new(bytes);
#else
    return global().Take(bytes);
#endif
}

void TaskFrameStore::GiveFrame(void* frame, std::size_t bytes) noexcept {
#ifdef IRONLANE_POOL_PLAIN_NEW
    (void)bytes;
    ::operator delete(frame);
#else
    global().Give(frame, bytes);
#endif
}

}  // namespace engine
