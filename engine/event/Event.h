#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

// A multicast event with the semantics of a delegate list: Add appends (duplicates allowed), Remove
// takes out the last subscriber with the same object and method, raising calls a snapshot of the
// list so handlers may add or remove during the raise, and an empty event is skipped.
template <class... Args>
class Event {
public:
    // Subscribes obj->method.
    template <class T>
    void Add(T* obj, void (T::*method)(Args...)) {
        Entry e;
        e.target = obj;
        if constexpr (std::is_base_of_v<Object, T>) e.alive = Handle<Object>(static_cast<Object*>(obj));
        static_assert(sizeof(method) <= sizeof(e.method));
        std::memcpy(e.method.data(), &method, sizeof(method));
        e.thunk = [](const Entry& en, Args... args) {
            void (T::*m)(Args...);
            std::memcpy(&m, en.method.data(), sizeof(m));
            (static_cast<T*>(const_cast<void*>(en.target))->*m)(args...);
        };
        entries_.push_back(std::move(e));
    }
    template <class T>
    void Remove(T* obj, void (T::*method)(Args...)) {
        std::array<unsigned char, 16> key{};
        std::memcpy(key.data(), &method, sizeof(method));
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->target == obj && !it->fn && it->method == key) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    // Subscribes a function under a key of the caller's choice (removal needs the same key).
    void Add(const void* key, std::function<void(Args...)> fn) {
        Entry e;
        e.target = key;
        e.fn = std::make_shared<std::function<void(Args...)>>(std::move(fn));
        entries_.push_back(std::move(e));
    }
    void Remove(const void* key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->target == key && it->fn) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        if (entries_.size() <= kInline) {
            std::array<Entry, kInline> snap;
            size_t n = entries_.size();
            for (size_t i = 0; i < n; ++i) snap[i] = entries_[i];
            for (size_t i = 0; i < n; ++i) Call(snap[i], args...);
        } else {
            std::vector<Entry> snap = entries_;
            for (const Entry& e : snap) Call(e, args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    static constexpr size_t kInline = 8;
    struct Entry {
        const void* target = nullptr;
        std::array<unsigned char, 16> method{};
        void (*thunk)(const Entry&, Args...) = nullptr;
        std::shared_ptr<std::function<void(Args...)>> fn;
        Handle<Object> alive;  // for scene objects: skipped once the subscriber is destroyed
    };
    static void Call(const Entry& e, Args... args) {
        if (e.fn)
            (*e.fn)(args...);
        else if (e.thunk && (e.alive == Handle<Object>() || e.alive))
            e.thunk(e, args...);
    }
    std::vector<Entry> entries_;
};

}  // namespace engine
