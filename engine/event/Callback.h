#pragma once
#include <functional>
#include <utility>

namespace engine {

// A single callback slot that the subscriber assigns; invoking an empty slot does nothing.
template <class... Args>
class Callback {
public:
    Callback() = default;
    template <class F>
    Callback(F&& f) : fn_(std::forward<F>(f)) {}  // NOLINT: assignable like a delegate field
    template <class F>
    Callback& operator=(F&& f) {
        fn_ = std::forward<F>(f);
        return *this;
    }
    void Clear() { fn_ = nullptr; }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    void Invoke(Args... args) const {
        if (fn_) {
            // Copy first: the callback may reassign its own slot.
            auto f = fn_;
            f(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    std::function<void(Args...)> fn_;
};

}  // namespace engine
