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

// A plain load and store, not a locked increment: the count is for tests on one thread, and a locked
// instruction on every string a program makes cost more than the rest of an allocation.
void CountAllocation() {
    g_allocations.store(g_allocations.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Freed blocks of whole 64-byte units up to 4 KiB, a few of each size, kept by each thread for its next
// request of that size. A program that builds a text piece by piece frees a block and asks for one of
// the same size over and over; the heap's own bins cost several times more for that.
// A thread's cache is destroyed before the objects of static storage are; a text freed after that (by a
// static object's destructor) goes back to the heap, as the flag tells. The flag, trivially destructible,
// stays readable until the thread ends.
thread_local bool t_blockCacheGone = false;

class SizedBlockCache {
public:
    static constexpr std::size_t kUnit = 64;
    static constexpr std::size_t kSizes = 64;  // 64 bytes to 4 KiB
    static constexpr unsigned kPerSize = 4;

    SizedBlockCache() = default;
    SizedBlockCache(const SizedBlockCache&) = delete;
    SizedBlockCache& operator=(const SizedBlockCache&) = delete;
    ~SizedBlockCache() {
        for (std::size_t size = 0; size < kSizes; ++size) {
            for (unsigned i = 0; i < m_counts[size]; ++i) std::free(m_blocks[size][i]);
        }
        t_blockCacheGone = true;
    }

    // The index of `bytes`' size, or kSizes when blocks of that size are not kept.
    static std::size_t IndexOf(std::size_t bytes) {
        return bytes % kUnit == 0 && bytes != 0 && bytes <= kUnit * kSizes ? bytes / kUnit - 1 : kSizes;
    }
    void* Take(std::size_t index) { return m_counts[index] == 0 ? nullptr : m_blocks[index][--m_counts[index]]; }
    bool Keep(std::size_t index, void* block) {
        if (m_counts[index] == kPerSize) return false;
        m_blocks[index][m_counts[index]++] = block;
        return true;
    }

private:
    void* m_blocks[kSizes][kPerSize] = {};
    unsigned m_counts[kSizes] = {};
};

thread_local SizedBlockCache t_blockCache;

// A kept block of exactly `bytes` bytes, or nullptr.
void* TakeKeptBlock(std::size_t bytes) {
    const std::size_t index = SizedBlockCache::IndexOf(bytes);
    return index == SizedBlockCache::kSizes || t_blockCacheGone ? nullptr : t_blockCache.Take(index);
}

void* Allocate(std::size_t bytes, bool zeroed) {
    if (bytes > kMaxAllocationBytes || !AllocationPermitted()) return nullptr;
    if (bytes == 0) bytes = 1;
    void* block = zeroed ? std::calloc(bytes, 1) : TakeKeptBlock(bytes);
    if (block == nullptr && !zeroed) block = std::malloc(bytes);
    if (block != nullptr) CountAllocation();
    return block;
}
}  // namespace

void* AllocBytes(std::size_t bytes) { return Allocate(bytes, true); }

void* AllocUninitialisedBytes(std::size_t bytes) { return Allocate(bytes, false); }

void FreeBytes(void* block) { std::free(block); }

void FreeSizedBytes(void* block, std::size_t bytes) {
    if (block == nullptr) return;
    const std::size_t index = SizedBlockCache::IndexOf(bytes);
    if (index == SizedBlockCache::kSizes || t_blockCacheGone || !t_blockCache.Keep(index, block)) std::free(block);
}

void FailAllocationsAfter(long successes) { g_failAfter.store(successes < 0 ? -1 : successes); }

long AllocationCount() { return g_allocations.load(); }
