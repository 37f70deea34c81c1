#pragma once
// Counts heap allocations made through operator new in a benchmark binary. Include it in exactly
// one source file of the binary: it replaces the global operator new and delete.
#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long long> g_allocations{0};
// Called for each allocation while set (a bench's tracer: it must not allocate itself).
inline void (*g_onAllocation)(std::size_t) = nullptr;
inline long long Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}
}  // namespace bench

// Not inlined: seen inline, malloc in new and free in delete look mismatched to the compiler.
[[gnu::noinline]] void* operator new(std::size_t n) {
    bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (bench::g_onAllocation) bench::g_onAllocation(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) {
    return operator new(n);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
