#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/RenderHandle.h"

namespace engine {

// Storage addressed by generational handles: removal frees a slot for reuse and bumps its
// generation, so old handles read as empty. Iteration visits live entries in slot order.
template <class T, class Tag>
class SlotList {
public:
    using Handle = RenderHandle<Tag>;

    Handle Add(T value) {
        uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Slot& s = slots_[slot];
        s.value.emplace(std::move(value));
        ++live_;
        return {slot, s.generation};
    }

    T* Get(Handle h) {
        if (h.slot >= slots_.size()) return nullptr;
        Slot& s = slots_[h.slot];
        return s.generation == h.generation && s.value ? &*s.value : nullptr;
    }
    const T* Get(Handle h) const { return const_cast<SlotList*>(this)->Get(h); }

    bool Remove(Handle h) {
        if (!Get(h)) return false;
        Slot& s = slots_[h.slot];
        s.value.reset();
        // Generation 0 is the empty handle, so skip it when wrapping.
        if (++s.generation == 0) s.generation = 1;
        free_.push_back(h.slot);
        --live_;
        return true;
    }

    size_t size() const { return live_; }

    template <class F>
    void ForEach(F&& f) {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].value) f(Handle{i, slots_[i].generation}, *slots_[i].value);
    }
    template <class F>
    void ForEach(F&& f) const {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].value) f(Handle{i, slots_[i].generation}, *slots_[i].value);
    }

private:
    struct Slot {
        std::optional<T> value;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

}  // namespace engine
