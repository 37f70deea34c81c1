#include "engine/event/Connection.h"

#include <atomic>
#include <utility>

namespace engine {

Connection::Connection(Connection&& other) noexcept
    : link_(std::move(other.link_)), id_(std::exchange(other.id_, 0)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Reset();
        link_ = std::move(other.link_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Connection::Reset() {
    std::uint64_t id = std::exchange(id_, 0);
    std::shared_ptr<EventLink> link = link_.lock();
    link_.reset();
    if (id != 0 && link && link->remove) link->remove(link->event, id);
}

std::uint64_t Connection::NextId() {
    // Events are raised on more than one thread (audio, loading), so the count is atomic.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
