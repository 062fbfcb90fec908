#include "allocation_counter.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <execinfo.h>

// g++ cannot see that our operator new pairs with free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_trace{false};
}  // namespace

namespace bench {

long AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}
void TraceAllocations(bool on) {
    g_trace = on;
}

}  // namespace bench

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // Off while printing: the backtrace itself may allocate.
    if (g_trace.exchange(false)) {
        void* frames[24];
        const int depth = backtrace(frames, 24);
        std::fprintf(stderr, "--- allocation of %zu bytes\n", size);
        backtrace_symbols_fd(frames, depth, 2);
        g_trace = true;
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
