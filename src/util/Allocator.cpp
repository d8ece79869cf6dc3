#include "util/Allocator.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<long> g_failAfter{-1};  // negative: no injected failures

// Consumes one permit of the test hook; false when this allocation is to fail.
bool AllocationPermitted() {
    long left = g_failAfter.load(std::memory_order_relaxed);
    if (left < 0) return true;
    if (left == 0) return false;
    g_failAfter.store(left - 1, std::memory_order_relaxed);
    return true;
}

void* Allocate(std::size_t bytes, bool zeroed) {
    if (bytes > kMaxAllocationBytes || !AllocationPermitted()) return nullptr;
    if (bytes == 0) bytes = 1;
    void* block = zeroed ? std::calloc(bytes, 1) : std::malloc(bytes);
    // A plain load and store, not a locked increment: the count is for tests on one thread, and a locked
    // instruction on every string a program makes cost more than the rest of this function.
    if (block != nullptr) g_allocations.store(g_allocations.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return block;
}
}  // namespace

void* AllocBytes(std::size_t bytes) { return Allocate(bytes, true); }

void* AllocUninitialisedBytes(std::size_t bytes) { return Allocate(bytes, false); }

void FreeBytes(void* block) { std::free(block); }

void FailAllocationsAfter(long successes) { g_failAfter.store(successes < 0 ? -1 : successes); }

long AllocationCount() { return g_allocations.load(); }
