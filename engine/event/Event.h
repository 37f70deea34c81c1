#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/event/Connection.h"
#include "engine/scene/Object.h"

namespace engine {

// A multicast event with the semantics of a delegate list: Add appends (duplicates allowed), Remove
// takes out the last subscriber with the same object and method, raising calls a snapshot of the
// list so handlers may add or remove during the raise, and an empty event is skipped. Connect
// subscribes the same way and hands back a Connection that owns the subscription.
template <class... Args>
class Event {
public:
    Event() = default;
    ~Event() = default;
    // A copy has the same subscribers, but the connections stay with the original.
    Event(const Event& other) : entries_(other.entries_) {}
    Event& operator=(const Event& other) {
        if (this != &other) entries_ = other.entries_;
        return *this;
    }
    // A moved event takes its connections along.
    Event(Event&& other) noexcept : entries_(std::move(other.entries_)), link_(std::move(other.link_)) {
        if (link_) link_->event = this;
    }
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            entries_ = std::move(other.entries_);
            link_ = std::move(other.link_);
            if (link_) link_->event = this;
        }
        return *this;
    }

    // Subscribes obj->method.
    template <class T>
    void Add(T* obj, void (T::*method)(Args...)) {
        entries_.push_back(MakeEntry(obj, method));
    }
    // Subscribes obj->method for as long as the returned connection holds it.
    template <class T>
    [[nodiscard]] Connection Connect(T* obj, void (T::*method)(Args...)) {
        return Own(MakeEntry(obj, method));
    }
    // Subscribes a function for as long as the returned connection holds it.
    [[nodiscard]] Connection Connect(std::function<void(Args...)> fn) {
        Entry e;
        e.fn = std::make_shared<std::function<void(Args...)>>(std::move(fn));
        return Own(std::move(e));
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
        std::uint64_t id = 0;  // set for a subscription a Connection owns
        std::array<unsigned char, 16> method{};
        void (*thunk)(const Entry&, Args...) = nullptr;
        std::shared_ptr<std::function<void(Args...)>> fn;
        Handle<Object> alive;  // for scene objects: skipped once the subscriber is destroyed
    };
    template <class T>
    static Entry MakeEntry(T* obj, void (T::*method)(Args...)) {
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
        return e;
    }
    Connection Own(Entry e) {
        if (!link_) {
            link_ = std::make_shared<EventLink>();
            link_->event = this;
            link_->remove = [](void* ev, std::uint64_t id) { static_cast<Event*>(ev)->RemoveOwned(id); };
        }
        e.id = Connection::NextId();
        std::uint64_t id = e.id;
        entries_.push_back(std::move(e));
        return Connection(link_, id);
    }
    void RemoveOwned(std::uint64_t id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->id == id) {
                entries_.erase(it);
                return;
            }
        }
    }
    static void Call(const Entry& e, Args... args) {
        if (e.fn)
            (*e.fn)(args...);
        else if (e.thunk && (e.alive == Handle<Object>() || e.alive))
            e.thunk(e, args...);
    }
    std::vector<Entry> entries_;
    std::shared_ptr<EventLink> link_;  // made on the first Connect
};

}  // namespace engine
