#pragma once
#include "engine/scene/Object.h"

namespace engine {

// Reads a raw reference field (the kind data files fill in) through a weak handle taken when the
// field was first seen holding that pointer, so a target destroyed since reads as empty instead of
// dangling. Call Reset from setters; Get wherever the field is used.
template <class T>
class GuardedRef {
public:
    T* Get(T* raw) {
        if (raw != seen_) Reset(raw);
        return handle_.get();
    }
    void Reset(T* raw) {
        seen_ = raw;
        handle_.Reset(raw);
    }

private:
    T* seen_ = nullptr;
    Handle<T> handle_;
};

}  // namespace engine
