#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// What an event shares with the connections to it: where the event now lives and how to take a
// subscription out of it. The event owns it; connections hold it weakly, so one that outlives its
// event finds it gone instead of touching freed memory.
struct EventLink {
    void* event = nullptr;
    void (*remove)(void* event, std::uint64_t id) = nullptr;
};

// One subscription to an Event, owned: the subscription is taken out when the connection is reset,
// assigned another one, or destroyed. Holding one as a member replaces taking a subscription out by
// hand before adding it again: assigning the new connection drops the old subscription, so wiring a
// second time never doubles a handler. Move-only.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<EventLink> link, std::uint64_t id) : link_(std::move(link)), id_(id) {}
    ~Connection() { Reset(); }
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Takes the subscription out of its event (nothing happens if the event is gone or it is out).
    // A raise already under way still calls it: raising works on the list as it was when it began.
    void Reset();
    // True while the connection holds a subscription of an event that still exists.
    bool connected() const { return id_ != 0 && !link_.expired(); }

    // A number for a new subscription, never 0 and never given twice in a run.
    static std::uint64_t NextId();

private:
    std::weak_ptr<EventLink> link_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
